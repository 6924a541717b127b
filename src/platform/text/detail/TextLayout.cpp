/*
 * Turns styled UTF-16 text into Pango lines and answers position questions about them in pixels.
 * build maps the text to UTF-8, hands Pango the bytes and attributes, and copies each line into a
 * LineBox, placed by its paragraph's alignment and leading. The queries find a line in those boxes
 * and ask the matching Pango line for x positions, converting between UTF-16 units, bytes and
 * Pango units. build has to run before any query that looks at a line, and again after the text or
 * settings change.
 */
#include "platform/text/detail/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/text/detail/FontSystem.h"
#include "platform/value/Utf.h"

namespace orvo::platform::text::detail {

namespace {

constexpr double kScale = PANGO_SCALE;
// Sizes outside this range come from bad input; the glyph cache would not survive them.
constexpr double kMinSize = 1;
constexpr double kMaxSize = 1000;

double px(int pangoUnits) { return pangoUnits / kScale; }
// Non-finite values become 0 and huge ones are held within a billion, because converting an
// out-of-range double to int is undefined. 1.5 px gives 1536.
int units(double pixels) {
  if (!std::isfinite(pixels)) return 0;
  double u = std::round(pixels * kScale);
  return static_cast<int>(std::clamp(u, -1e9, 1e9));
}

// The finite test comes before the clamp, so infinity gives 12 and not 1000, while 0 gives 1.
double sanitizedSize(double size) {
  if (!std::isfinite(size)) return 12;
  return std::clamp(size, kMinSize, kMaxSize);
}

FontDescriptionHandle describe(const TextFormat& f) {
  FontDescriptionHandle desc(pango_font_description_new());
  std::string family = value::toUtf8(f.font.value_or(u""));
  // Pango reads a comma-separated list in order of preference, so a missing font falls through to
  // the default family.
  family = family.empty() ? FontSystem::kDefaultFamily : family + "," + FontSystem::kDefaultFamily;
  pango_font_description_set_family(desc.get(), family.c_str());
  pango_font_description_set_absolute_size(desc.get(), sanitizedSize(f.size.value_or(12)) * kScale);
  pango_font_description_set_weight(
      desc.get(), f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(
      desc.get(), f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// Takes over attr, which the list frees from then on. begin and end are UTF-8 byte offsets, end
// excluded.
void insertRanged(PangoAttrList* list, PangoAttribute* attr, int32_t begin, int32_t end) {
  attr->start_index = static_cast<guint>(begin);
  attr->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attr);
}

// The caller must stand on the first byte of a character: 0xE4 opens three bytes, but a
// continuation byte would be taken for four.
int utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  return 4;
}

// room is what the line leaves free in the area: 40 px moves a centred line by 20 and a
// right-aligned one by 40. A line wider than the area stays at the left, so its start remains in
// view.
double alignShift(TextFormatAlign align, double room) {
  if (room <= 0) return 0;
  switch (align) {
    case TextFormatAlign::Center:
      return room / 2;
    case TextFormatAlign::Right:
      return room;
    default:
      return 0;
  }
}

}  // namespace

TextLayout::TextLayout() : layout_(pango_layout_new(FontSystem::shared().context())) {}

void TextLayout::build(const StyledText& text, const TextFormat& defaultFormat,
                       const LayoutSettings& settings) {
  PangoLayout* layout = layout_.get();
  map_ = Utf16ByteMap(text.text(), settings.mask);
  // pango_layout_set_text would replace invalid UTF-8; the map never produces any.
  pango_layout_set_text(layout, map_.utf8().data(), static_cast<int>(map_.utf8().size()));

  // Empty text and empty lines take their height from the default format.
  FontDescriptionHandle base = describe(defaultFormat);
  pango_layout_set_font_description(layout, base.get());

  AttrListHandle attrs(pango_attr_list_new());
  for (const StyledText::Run& r : text.runs()) {
    const int32_t b = map_.byteOf(r.begin), e = map_.byteOf(r.end);
    FontDescriptionHandle desc = describe(r.format);
    insertRanged(attrs.get(), pango_attr_font_desc_new(desc.get()), b, e);
    // Pango colours have 16 bits per channel; multiplying by 257 stretches 0xFF to exactly 0xFFFF
    // and 0x80 to 0x8080.
    const uint32_t c = r.format.color.value_or(0);
    insertRanged(attrs.get(),
                 pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                           static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                           static_cast<guint16>((c & 0xFF) * 257)),
                 b, e);
    if (r.format.underline.value_or(false)) {
      insertRanged(attrs.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), b, e);
    }
  }
  pango_layout_set_attributes(layout, attrs.get());

  // Indent and justification are set for the whole layout, so the first character decides them.
  // Empty text has none, and the default format is laid over the built-in one to fill what it
  // leaves unset.
  const TextFormat first = text.length() > 0 ? text.formatAt(0) : [&] {
    TextFormat f = TextFormat::defaults();
    f.apply(defaultFormat);
    return f;
  }();
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  pango_layout_set_spacing(layout, 0);
  pango_layout_set_indent(layout, units(first.indent.value_or(0)));
  if (settings.wordWrap) {
    // Pango takes -1 as no wrapping, so an area of zero or negative width is held at one unit.
    pango_layout_set_width(layout, std::max(1, units(settings.areaWidth)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_justify(layout, first.align == TextFormatAlign::Justify);
  } else {
    pango_layout_set_width(layout, -1);
    pango_layout_set_justify(layout, FALSE);
  }

  // Every layout setting must be in place by now: changing one later makes Pango drop its lines,
  // and the pointers in plines_ would dangle.
  lines_.clear();
  plines_.clear();
  textWidth_ = 0;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
    PangoRectangle logical, own;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    pango_layout_line_get_extents(pl, nullptr, &own);
    LineBox box;
    box.begin = map_.unitOf(pl->start_index);
    box.left = px(logical.x);
    // The first rectangle is in layout coordinates and the second in the line's own, so the
    // difference is where the line's x of 0 falls.
    box.origin = px(logical.x - own.x);
    box.width = px(logical.width);
    box.height = px(logical.height);
    box.ascent = px(pango_layout_iter_get_baseline(it) - logical.y);
    // Measured before alignment moves the box, so this is the flush-left extent, indent included.
    textWidth_ = std::max(textWidth_, box.left + box.width);
    lines_.push_back(box);
    plines_.push_back(pl);
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);

  // Per-paragraph alignment and leading.
  double top = 0;
  for (size_t k = 0; k < lines_.size(); ++k) {
    LineBox& box = lines_[k];
    box.end = k + 1 < lines_.size() ? lines_[k + 1].begin : map_.unitCount();
    const TextFormat para = text.length() > 0 ? text.formatAt(box.begin) : first;
    const double shift = alignShift(para.align.value_or(TextFormatAlign::Left),
                                    settings.areaWidth - box.left - box.width);
    box.left += shift;
    box.origin += shift;
    box.top = top;
    const double leading = para.leading.value_or(0);
    top += std::max(0.0, box.height + (std::isfinite(leading) ? leading : 0));
  }
  const LineBox& last = lines_.back();
  textHeight_ = last.top + last.height;

  int count = 0;
  // Pango reports one entry per character plus one for the end, while cursor_ is indexed by UTF-16
  // unit, so byte walks along to convert. For an unmasked letter, four-byte emoji and letter,
  // characters start at bytes 0, 1 and 5, hence units 0, 1 and 3; unit 2 stays false.
  const PangoLogAttr* log = pango_layout_get_log_attrs_readonly(layout, &count);
  cursor_.assign(static_cast<size_t>(map_.unitCount()) + 1, false);
  const std::string& u8 = map_.utf8();
  int32_t byte = 0;
  for (int c = 0; c < count; ++c) {
    if (log[c].is_cursor_position) cursor_[static_cast<size_t>(map_.unitOf(byte))] = true;
    if (byte < static_cast<int32_t>(u8.size())) {
      byte += utf8Length(static_cast<unsigned char>(u8[static_cast<size_t>(byte)]));
    }
  }
  cursor_.front() = true;
  cursor_.back() = true;
}

int32_t TextLayout::lineOfChar(int32_t index) const {
  if (index < 0 || index >= length()) return -1;
  return lineOfCaret(index);
}

int32_t TextLayout::lineOfCaret(int32_t index) const {
  index = std::clamp(index, 0, length());
  auto it = std::upper_bound(lines_.begin(), lines_.end(), index,
                             [](int32_t i, const LineBox& l) { return i < l.begin; });
  return static_cast<int32_t>(std::max<ptrdiff_t>(0, (it - lines_.begin()) - 1));
}

int32_t TextLayout::lineAtY(double y) const {
  auto it = std::upper_bound(lines_.begin(), lines_.end(), y,
                             [](double v, const LineBox& l) { return v < l.top; });
  return static_cast<int32_t>(std::max<ptrdiff_t>(0, (it - lines_.begin()) - 1));
}

// Space that leading opens between two lines counts as on a line; lineAtY gives it to the upper
// one.
bool TextLayout::onLines(double y) const {
  return y >= lines_.front().top && y < lines_.back().top + lines_.back().height;
}

double TextLayout::caretX(int32_t index) const {
  const int32_t line = lineOfCaret(index);
  int x = 0;
  pango_layout_line_index_to_x(plines_[static_cast<size_t>(line)], map_.byteOf(index), 0, &x);
  return lines_[static_cast<size_t>(line)].origin + px(x);
}

int32_t TextLayout::indexAtX(int32_t line, double x) const {
  line = std::clamp(line, 0, static_cast<int32_t>(lines_.size()) - 1);
  const LineBox& box = lines_[static_cast<size_t>(line)];
  int byte = 0, trailing = 0;
  pango_layout_line_x_to_index(plines_[static_cast<size_t>(line)], units(x - box.origin), &byte,
                               &trailing);
  const std::string& u8 = map_.utf8();
  // trailing is 0 near a cluster's leading edge, otherwise the number of characters to step over
  // to its far edge. A letter with one combining mark gives 2, so the caret lands after both.
  while (trailing-- > 0 && byte < static_cast<int>(u8.size())) {
    byte += utf8Length(static_cast<unsigned char>(u8[static_cast<size_t>(byte)]));
  }
  return std::clamp(map_.unitOf(byte), box.begin, box.end);
}

// Unlike indexAtX this ignores trailing, so both halves of a character give the same index, and a
// point beside the line's box gives -1 instead of the nearest position.
int32_t TextLayout::charAtX(int32_t line, double x) const {
  if (line < 0 || line >= static_cast<int32_t>(lines_.size())) return -1;
  const LineBox& box = lines_[static_cast<size_t>(line)];
  if (x < box.left || x >= box.left + box.width) return -1;
  int byte = 0, trailing = 0;
  pango_layout_line_x_to_index(plines_[static_cast<size_t>(line)], units(x - box.origin), &byte,
                               &trailing);
  const int32_t unit = map_.unitOf(byte);
  return unit < box.end && unit < length() ? unit : -1;
}

std::optional<std::pair<double, double>> TextLayout::charSpan(int32_t index) const {
  const int32_t line = lineOfChar(index);
  if (line < 0) return std::nullopt;
  PangoLayoutLine* pl = plines_[static_cast<size_t>(line)];
  const int32_t byte = map_.byteOf(index);
  int lead = 0, trail = 0;
  pango_layout_line_index_to_x(pl, byte, 0, &lead);
  if (byte < pl->start_index + pl->length) {
    pango_layout_line_index_to_x(pl, byte, 1, &trail);
  } else {
    trail = lead;  // a line break has no width
  }
  const double origin = lines_[static_cast<size_t>(line)].origin;
  // In right-to-left text the trailing edge lies left of the leading one, so the pair is put in
  // order here.
  return std::make_pair(origin + px(std::min(lead, trail)), origin + px(std::max(lead, trail)));
}

std::vector<std::pair<double, double>> TextLayout::spans(int32_t line, int32_t begin,
                                                         int32_t end) const {
  std::vector<std::pair<double, double>> out;
  if (line < 0 || line >= static_cast<int32_t>(lines_.size())) return out;
  const LineBox& box = lines_[static_cast<size_t>(line)];
  begin = std::max(begin, box.begin);
  end = std::min(end, box.end);
  if (begin >= end) return out;
  PangoLayoutLine* pl = plines_[static_cast<size_t>(line)];
  // Pango's line length leaves out the paragraph break that box.end includes, so offsets are held
  // to lineEnd for the x lookup.
  const int32_t lineEnd = pl->start_index + pl->length;
  int x1 = 0, x2 = 0;
  pango_layout_line_index_to_x(pl, std::min(map_.byteOf(begin), lineEnd), 0, &x1);
  pango_layout_line_index_to_x(pl, std::min(map_.byteOf(end), lineEnd), 0, &x2);
  if (x2 < x1) std::swap(x1, x2);
  double right = box.origin + px(x2);
  // A selected line break shows as a short stretch past the line's end.
  if (map_.byteOf(end) > lineEnd) right += box.height / 4;
  out.emplace_back(box.origin + px(x1), right);
  return out;
}

// Looks strictly after index, so repeated calls advance until they reach length, which is returned
// when no stop is left.
int32_t TextLayout::nextCursor(int32_t index) const {
  const int32_t n = length();
  for (int32_t i = std::max(0, index + 1); i < n; ++i) {
    if (cursor_[static_cast<size_t>(i)]) return i;
  }
  return n;
}

int32_t TextLayout::previousCursor(int32_t index) const {
  for (int32_t i = std::min(length(), index - 1); i > 0; --i) {
    if (cursor_[static_cast<size_t>(i)]) return i;
  }
  return 0;
}

bool TextLayout::isCursor(int32_t index) const {
  return index >= 0 && index <= length() && cursor_[static_cast<size_t>(index)];
}

// There is no range check: line must be a valid index into lines().
PangoLayoutLine* TextLayout::pangoLine(int32_t line) const {
  return plines_[static_cast<size_t>(line)];
}

}  // namespace orvo::platform::text::detail
