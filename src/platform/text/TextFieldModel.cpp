/*
 * Holds a field's styled text, selection and scroll position, and answers geometry from a layout
 * that is built only when asked for. Setters that affect the layout mark it dirty through
 * changed(), and the next call of layout() rebuilds it. Replacing content also fits the selection
 * to the new text. Queries subtract the text origin from incoming points and add it to outgoing
 * ones, which is how scrolling enters the results. Scroll values are clamped again on reading,
 * because the text or the box may have changed since they were set.
 */
#include "platform/text/TextFieldModel.h"

#include <algorithm>
#include <cmath>

#include "platform/text/HtmlTextReader.h"
#include "platform/text/HtmlTextWriter.h"
#include "platform/text/detail/TextLayout.h"
#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text {

namespace {

// NaN, infinities and negative sizes all become 0.
double sanitizedSize(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// A format from code with the numbers that cannot be laid out left unset: a size that is not
// a positive number, spacing that is not finite; negative margins count as 0.
TextFormat sane(TextFormat f) {
  if (f.size && !(std::isfinite(*f.size) && *f.size > 0)) f.size.reset();
  for (std::optional<double>* v : {&f.leading, &f.indent, &f.leftMargin, &f.rightMargin}) {
    if (*v && !std::isfinite(**v)) v->reset();
  }
  // Runs after the finite check, so a margin of minus infinity ends up unset, not 0.
  for (std::optional<double>* v : {&f.leftMargin, &f.rightMargin}) {
    if (*v && **v < 0) *v = 0.0;
  }
  return f;
}

// -1 (or any negative) means the given bound.
int32_t rangeBound(int32_t i, int32_t fallback, int32_t length) {
  // With length 5, an index of 9 becomes 5 and -1 becomes the fallback.
  return i < 0 ? fallback : std::min(i, length);
}

}  // namespace

TextFieldModel::TextFieldModel() : defaultFormat_(TextFormat::defaults()) {}

// Defined here because the header only forward-declares TextLayout, and unique_ptr needs the
// complete type to delete it.
TextFieldModel::~TextFieldModel() = default;

// Only marks the layout, so several setters in a row cost one rebuild.
void TextFieldModel::changed() { layoutDirty_ = true; }

void TextFieldModel::clampSelection() {
  const std::u16string_view t = content_.text();
  // The max keeps a negative index from turning into a huge size_t.
  anchor_ =
      static_cast<int32_t>(detail::snapToCharacter(t, static_cast<size_t>(std::max(0, anchor_))));
  caret_ =
      static_cast<int32_t>(detail::snapToCharacter(t, static_cast<size_t>(std::max(0, caret_))));
}

void TextFieldModel::setText(std::u16string_view text) {
  content_ = StyledText(text, defaultFormat_);
  // Caret and anchor are not reset to 0, only fitted to the new text.
  clampSelection();
  changed();
}

std::u16string TextFieldModel::htmlText() const {
  return HtmlTextWriter::write(content_, defaultFormat_);
}

void TextFieldModel::setHtmlText(std::u16string_view html) {
  content_ = HtmlTextReader::read(html, defaultFormat_);
  clampSelection();
  changed();
}

void TextFieldModel::replaceRange(int32_t begin, int32_t end, std::u16string_view text) {
  const std::u16string_view t = content_.text();
  begin = static_cast<int32_t>(detail::snapToCharacter(t, static_cast<size_t>(std::max(0, begin))));
  // An end before begin is raised to begin, so a reversed range inserts at begin and removes
  // nothing. Both bounds are settled before replace, while t still views the old text.
  end = static_cast<int32_t>(detail::snapToCharacter(t, static_cast<size_t>(std::max(begin, end))));
  content_.replace(begin, end, text, defaultFormat_);
  caret_ = anchor_ = begin + static_cast<int32_t>(text.size());
  clampSelection();
  changed();
}

void TextFieldModel::setDefaultTextFormat(const TextFormat& format) {
  defaultFormat_.apply(sane(format));
  changed();
}

TextFormat TextFieldModel::getTextFormat(int32_t begin, int32_t end) const {
  const int32_t n = length();
  begin = rangeBound(begin, 0, n);
  end = rangeBound(end, n, n);
  // An empty range at the end of the text, or in an empty text, has no character to read and
  // answers the default format. The margin lookups with (0, 0) rely on this.
  if (begin >= end) return begin < n ? content_.formatAt(begin) : defaultFormat_;
  return content_.commonFormat(begin, end);
}

void TextFieldModel::setTextFormat(const TextFormat& format, int32_t begin, int32_t end) {
  const int32_t n = length();
  content_.applyFormat(sane(format), rangeBound(begin, 0, n), rangeBound(end, n, n));
  changed();
}

void TextFieldModel::setWidth(double width) {
  width_ = sanitizedSize(width);
  changed();
}

// Height is no input of the layout, so nothing is marked dirty.
void TextFieldModel::setHeight(double height) { height_ = sanitizedSize(height); }

void TextFieldModel::setWordWrap(bool on) {
  wordWrap_ = on;
  changed();
}

void TextFieldModel::setDisplayAsPassword(bool on) {
  password_ = on;
  changed();
}

void TextFieldModel::setRestrict(std::optional<std::u16string> pattern) {
  // The string is kept for the getter and the parsed pattern for the editor. An empty string still
  // makes a pattern; only nullopt removes it.
  restrict_ = std::move(pattern);
  if (restrict_) {
    pattern_.emplace(*restrict_);
  } else {
    pattern_.reset();
  }
}

void TextFieldModel::setSelection(int32_t begin, int32_t end) {
  anchor_ = std::clamp(begin, 0, length());
  caret_ = std::clamp(end, 0, length());
  clampSelection();
}

// Rebuilds the same object in place, so a returned reference follows later states, but line data
// read from it should not be kept across a change.
const detail::TextLayout& TextFieldModel::layout() const {
  if (!layout_) layout_ = std::make_unique<detail::TextLayout>();
  if (layoutDirty_) {
    detail::LayoutSettings settings;
    settings.areaWidth = areaWidth();
    settings.wordWrap = wordWrap_;
    settings.mask = password_ ? kPasswordMask : 0;
    layout_->build(content_, defaultFormat_, settings);
    layoutDirty_ = false;
  }
  return *layout_;
}

// The first character's margins count for the whole field: width 100 with margins 5 and 3 leaves
// 100 - 4 - 8 = 88. This must not call layout(), which calls it while building.
double TextFieldModel::areaWidth() const {
  const TextFormat first = getTextFormat(0, 0);
  return std::max(
      0.0, width_ - 2 * kGutter - first.leftMargin.value_or(0) - first.rightMargin.value_or(0));
}

double TextFieldModel::areaHeight() const { return std::max(0.0, height_ - 2 * kGutter); }

double TextFieldModel::textOriginX() const {
  return kGutter + getTextFormat(0, 0).leftMargin.value_or(0) - scrollH();
}

double TextFieldModel::textOriginY() const {
  const auto& lines = layout().lines();
  // Shifts the text up so that the top of line scrollV falls on the gutter. Indexing here needs a
  // layout with at least one line.
  return kGutter - lines[static_cast<size_t>(scrollV() - 1)].top;
}

int32_t TextFieldModel::maxScrollV() const {
  const auto& lines = layout().lines();
  const double bottom = layout().textHeight();
  const double room = areaHeight();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (bottom - lines[k].top <= room) return static_cast<int32_t>(k) + 1;
  }
  // Not even the last line fits, so it may still be scrolled to the top.
  return static_cast<int32_t>(lines.size());
}

int32_t TextFieldModel::scrollV() const { return std::clamp(scrollV_, 1, maxScrollV()); }

void TextFieldModel::setScrollV(int32_t line) { scrollV_ = std::clamp(line, 1, maxScrollV()); }

int32_t TextFieldModel::bottomScrollV() const {
  const auto& lines = layout().lines();
  const int32_t top = scrollV() - 1;
  const double limit = lines[static_cast<size_t>(top)].top + areaHeight();
  // The top line counts as shown even when it is taller than the area. With lines of height 20, an
  // area of 50 and scrollV 2, the limit is 70 and the answer is 3.
  int32_t last = top;
  for (size_t k = static_cast<size_t>(top) + 1; k < lines.size(); ++k) {
    if (lines[k].top + lines[k].height > limit) break;
    last = static_cast<int32_t>(k);
  }
  return last + 1;
}

double TextFieldModel::maxScrollH() const {
  // Rounded up so the last fraction of a pixel can be reached: text 120.4 wide in an area of 88
  // gives 33.
  return std::max(0.0, std::ceil(layout().textWidth() - areaWidth()));
}

double TextFieldModel::scrollH() const { return std::clamp(scrollH_, 0.0, maxScrollH()); }

void TextFieldModel::setScrollH(double pixels) {
  scrollH_ = std::isfinite(pixels) ? std::clamp(pixels, 0.0, maxScrollH()) : 0;
}

void TextFieldModel::scrollToCaret() {
  const detail::TextLayout& l = layout();
  const int32_t line = l.lineOfCaret(caret_);
  const auto& box = l.lines()[static_cast<size_t>(line)];
  if (line + 1 < scrollV()) {
    setScrollV(line + 1);
  } else {
    // Lower the top line until the caret's line fits.
    int32_t top = scrollV() - 1;
    // With lines of height 20, an area of 50 and the caret on index 3, top goes from 0 to 2, where
    // 80 - 40 fits. Stopping at the caret's line keeps a line taller than the area shown from its
    // top.
    while (top < line &&
           box.top + box.height - l.lines()[static_cast<size_t>(top)].top > areaHeight()) {
      ++top;
    }
    setScrollV(top + 1);
  }
  const double x = l.caretX(caret_);
  const double visible = areaWidth();
  double h = scrollH();
  // Moves only when the caret is outside the visible span: x 200 with 88 visible gives 112, while
  // a caret already in view leaves the scroll nearly as it was, rounded down to a whole pixel.
  if (x < h) {
    h = x;
  } else if (x > h + visible) {
    h = x - visible;
  }
  setScrollH(std::floor(h));
}

double TextFieldModel::textWidth() const { return layout().textWidth(); }

double TextFieldModel::textHeight() const { return layout().textHeight(); }

int32_t TextFieldModel::numLines() const { return static_cast<int32_t>(layout().lines().size()); }

int32_t TextFieldModel::getLineIndexOfChar(int32_t charIndex) const {
  return layout().lineOfChar(charIndex);
}

int32_t TextFieldModel::getLineIndexAtPoint(double x, double y) const {
  const detail::TextLayout& l = layout();
  // From here on y is in layout space, where line tops are measured.
  const double ay = y - textOriginY();
  if (x < 0 || x >= width_ || !l.onLines(ay)) return -1;
  const int32_t line = l.lineAtY(ay);
  const auto& box = l.lines()[static_cast<size_t>(line)];
  return ay < box.top + box.height ? line : -1;  // the leading below a line is no line
}

int32_t TextFieldModel::getCharIndexAtPoint(double x, double y) const {
  const int32_t line = getLineIndexAtPoint(x, y);
  if (line < 0) return -1;
  return layout().charAtX(line, x - textOriginX());
}

std::optional<TextRect> TextFieldModel::getCharBoundaries(int32_t charIndex) const {
  const detail::TextLayout& l = layout();
  const auto span = l.charSpan(charIndex);
  // An index for which the layout has no span has no boundaries.
  if (!span) return std::nullopt;
  const auto& box = l.lines()[static_cast<size_t>(l.lineOfChar(charIndex))];
  return TextRect{textOriginX() + span->first, textOriginY() + box.top, span->second - span->first,
                  box.height};
}

int32_t TextFieldModel::caretIndexAtPoint(double x, double y) const {
  const detail::TextLayout& l = layout();
  // Makes none of the bounds checks of getLineIndexAtPoint, so a press between lines or a drag
  // past the edge still yields a caret position rather than -1.
  return l.indexAtX(l.lineAtY(y - textOriginY()), x - textOriginX());
}

std::optional<std::u16string> TextFieldModel::linkAtPoint(double x, double y) const {
  const int32_t i = getCharIndexAtPoint(x, y);
  if (i < 0) return std::nullopt;
  TextFormat f = content_.formatAt(i);
  // An empty url counts as no link.
  if (!f.url || f.url->empty()) return std::nullopt;
  return *f.url;
}

TextRect TextFieldModel::caretBounds() const {
  const detail::TextLayout& l = layout();
  const auto& box = l.lines()[static_cast<size_t>(l.lineOfCaret(caret_))];
  return TextRect{textOriginX() + l.caretX(caret_), textOriginY() + box.top, 1, box.height};
}

}  // namespace orvo::platform::text
