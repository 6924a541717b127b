/*
 * Converts between component blocks and stored item arrays in both directions. On the way out,
 * getItemData picks the item kind by the component's class, and a text goes through
 * _getTextFormats, which brings the range into bounds, has findNextBeginIndex scan the character
 * formats and then shifts the runs. On the way in, createText and createImage build a block,
 * insert it into its parent and load it, and setTextFormats replays the runs once the text stands.
 * The handlers installed here let a block resize itself later, when its text changes or its
 * picture arrives.
 */
#include "framework/component/RTEditorUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/component/Image.h"
#include "framework/component/Text.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::framework::component {

using platform::text::TextFormatAlign;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using system::Theme;

namespace {

// The dynamic key under which a picture block keeps the file id it was built with: a failed
// load leaves the picture without a value, and the item must not lose its file for that.
constexpr std::u16string_view kFileKey = u"fileauid";

// The items of a list given as an ArrayList or a plain array; empty for anything else.
std::vector<Value> itemsOf(const Value& list) {
  if (auto l = list.as<ArrayList>()) {
    // An ArrayList may have no source array; that counts as an empty list.
    if (l->source()) return l->source()->items;
    return {};
  }
  if (auto a = list.asArray()) return a->items;
  return {};
}

// The format of the one character at index.
Text::TextFormat charFormat(const platform::text::TextField& f, int32_t index) {
  // A range of one character cannot mix formats, so two results can be compared property by
  // property.
  return f.getTextFormat(index, index + 1);
}

Value run(int32_t begin, int32_t end, Value format) {
  return Value(Record::make({{u"beginIndex", Value(begin)},
                             {u"endIndex", Value(end)},
                             {u"textFormat", std::move(format)}}));
}

template <class T>
Value orNull(const std::optional<T>& v) {
  return v ? Value(*v) : Value::null();
}

// A format built from a stored record: what the record holds, the size scaled to the screen.
Text::TextFormat formatFromRecord(const Value& r) {
  // A field stays empty unless the record holds a usable value for it, so a null in the record
  // sets nothing.
  Text::TextFormat f;
  const Value font = r.get(u"font");
  if (font.isString()) f.font = font.asString();
  const Value size = r.get(u"size");
  // Zero, negative and non-finite sizes are ignored; a stored 12 with a ratio320 of 1.5 becomes
  // 18. The leading further down is taken over unscaled.
  if (size.isNumber() && std::isfinite(size.asDouble()) && size.asDouble() > 0)
    f.size = size.asDouble() * Theme::ratio320;
  const Value color = r.get(u"color");
  // The mask keeps the low 24 bits, so 0xFF112233 becomes 0x112233.
  if (color.isNumber()) f.color = color.toUint32() & 0xFFFFFF;
  const Value bold = r.get(u"bold");
  // Null has to be told apart from false here: converted straight away it would switch bold off
  // instead of leaving it unset. Italic and underline follow the same rule.
  if (!bold.isNullish()) f.bold = bold.toBoolean();
  const Value italic = r.get(u"italic");
  if (!italic.isNullish()) f.italic = italic.toBoolean();
  const Value underline = r.get(u"underline");
  if (!underline.isNullish()) f.underline = underline.toBoolean();
  const Value align = r.get(u"align");
  if (align.isString()) f.align = platform::text::alignFromName(align.asString());
  const Value leading = r.get(u"leading");
  if (leading.isNumber() && std::isfinite(leading.asDouble())) f.leading = leading.asDouble();
  return f;
}

}  // namespace

// --- Encoding ---

Value RTEditorUtil::getItemData(const std::shared_ptr<UIComponent>& ui) {
  if (!ui) return Value::null();
  if (auto image = std::dynamic_pointer_cast<Image>(ui)) {
    Value v = image->getValue();
    // An empty value falls back to the file id that createImage stored under kFileKey.
    if (v.isNullish()) v = image->getProperty(kFileKey);
    // A picture without that key gives undefined, which becomes null so that the item keeps its
    // three entries.
    if (v.isUndefined()) v = Value::null();
    return Value(Array::of({Value(u"img"), Value(image->horizontalAlign()), v}));
  }
  if (auto text = std::dynamic_pointer_cast<Text>(ui)) {
    const Value v = text->getValue();
    // An empty text yields null rather than an item, so callers must expect null for a component
    // that exists.
    if (v.isNullish() || v.toString().empty()) return Value::null();
    auto runs = getTextFormats(text.get(), 0, text->length());
    return Value(Array::of({Value(u"text"), runs ? Value(runs) : Value::null(), v}));
  }
  return Value(Array::of({Value(u"video"), ui->getValue()}));
}

std::shared_ptr<ArrayList> RTEditorUtil::getTextFormats(const Text* text, int32_t beginIndex,
                                                        int32_t endIndex) {
  return _getTextFormats(text, beginIndex, endIndex, -1);
}

std::shared_ptr<ArrayList> RTEditorUtil::_getTextFormats(const Text* text, int32_t beginIndex,
                                                         int32_t endIndex, int32_t operateValue,
                                                         bool isPlus) {
  if (!text || text->getText().empty()) return nullptr;
  const int32_t n = text->length();
  // The equality test comes before the clamping: 4 to 4 means the whole text, while 12 to 15 on a
  // text of 10 characters clamps to 10 to 10 and gives null.
  if (beginIndex == endIndex) {
    beginIndex = 0;
    endIndex = n;
  }
  if (endIndex == 0) return nullptr;
  beginIndex = std::clamp(beginIndex, 0, n);
  endIndex = std::clamp(endIndex, 0, n);
  if (beginIndex >= endIndex) return nullptr;
  auto tfs = ArrayList::make();
  const TextField& field = *text->textField();
  // A text of one character needs no scan; its single run is 0 to 1.
  if (endIndex == 1 && n == 1) {
    tfs->addItem(run(0, 1, getTextFormatObj(charFormat(field, 0))));
  } else {
    findNextBeginIndex(field, *tfs, beginIndex, beginIndex, endIndex);
  }
  plusOrSubtract(tfs, operateValue, isPlus);
  return tfs;
}

void RTEditorUtil::plusOrSubtract(const std::shared_ptr<ArrayList>& tfs, int32_t operateValue,
                                  bool isPlus) {
  if (operateValue <= 0 || !tfs || tfs->length() == 0) return;
  // With isPlus false and an operateValue of 5, a run of 8 to 12 becomes 3 to 7. Begin and end
  // move together, so the run's length and its overlap with the next run are kept.
  const int32_t shift = isPlus ? operateValue : -operateValue;
  for (const Value& r : itemsOf(Value(tfs))) {
    if (!r.isRecord()) continue;
    r.set(u"beginIndex", Value(r.get(u"beginIndex").toInt32() + shift));
    r.set(u"endIndex", Value(r.get(u"endIndex").toInt32() + shift));
  }
}

void RTEditorUtil::findNextBeginIndex(const TextField& textField, ArrayList& tfs,
                                      int32_t nextBeginIndex, int32_t /*beginIndex*/,
                                      int32_t endIndex) {
  // Iterative form of the scan: growing a stretch from s fails exactly at the first character
  // whose format differs from that of s, so each character is compared with s once instead of
  // the whole stretch being re-measured at every length.
  int32_t s = std::max(nextBeginIndex, 0);
  // The end is cut to the field's own length because this scan can also be called directly,
  // without the clamping in _getTextFormats.
  const int32_t e = std::min(endIndex, textField.length());
  while (s < e) {
    // For three characters of which only the last is bold, the scan starts at 0, stops at k = 2
    // and adds the run 0 to 3; it restarts at 2 and adds 2 to 3. The shared character 2 gets its
    // right format from the second run.
    const TextFormat first = charFormat(textField, s);
    const Value record = getTextFormatObj(first);
    int32_t k = s + 1;
    while (k < e && sameTextFormat(first, charFormat(textField, k))) ++k;
    // No character of another format was found, so the last run ends exactly at e, with no overlap
    // to add.
    if (k >= e) {
      tfs.addItem(run(s, e, record));
      return;
    }
    // k is the first character of another format: this run includes it, the next starts on it.
    tfs.addItem(run(s, k + 1, record));
    // k is at least s + 1, so each round moves forward and the loop ends.
    s = k;
  }
}

Value RTEditorUtil::getTextFormatObj(const std::optional<TextFormat>& tf) {
  if (!tf) return Value::null();
  return Value(Record::make({
      {u"font", orNull(tf->font)},
      {u"color", orNull(tf->color)},
      {u"size", orNull(tf->size)},
      {u"bold", orNull(tf->bold)},
      {u"italic", orNull(tf->italic)},
      {u"underline", orNull(tf->underline)},
      {u"leading", orNull(tf->leading)},
      {u"align", tf->align ? Value(platform::text::alignName(*tf->align)) : Value::null()},
  }));
}

bool RTEditorUtil::sameTextFormat(const std::optional<TextFormat>& tf1,
                                  const std::optional<TextFormat>& tf2) {
  // Two missing formats count as different. Within existing formats a property unset on both sides
  // counts as equal, since the optionals are compared whole.
  if (!tf1 || !tf2) return false;
  const TextFormat& a = *tf1;
  const TextFormat& b = *tf2;
  return a.align == b.align && a.bold == b.bold && a.color == b.color && a.font == b.font &&
         a.italic == b.italic && a.leading == b.leading && a.size == b.size &&
         a.underline == b.underline;
}

// --- Decoding ---

void RTEditorUtil::setTextFormats(Text* text, const Value& tfs) {
  if (!text || text->getText().empty()) return;
  const std::vector<Value> runs = itemsOf(tfs);
  // The length is read once, as applying formats does not change the text.
  const int32_t n = text->length();
  for (const Value& r : runs) {
    if (!r.isRecord()) continue;
    // On a text of 10 characters a run of 8 to 20 is cut to 8 to 10, while 12 to 15 collapses to
    // 10 to 10 and is skipped below.
    const int32_t begin = std::clamp(r.get(u"beginIndex").toInt32(), 0, n);
    const int32_t end = std::clamp(r.get(u"endIndex").toInt32(), 0, n);
    if (begin >= end) continue;
    const Value format = r.get(u"textFormat");
    if (format.isRecord())
      text->setTextFormat(formatFromRecord(format), begin, end);
    else
      text->setTextFormat(std::nullopt, begin, end);
  }
}

double RTEditorUtil::innerWidth(const UIComponent* parent) {
  if (!parent) return 0;
  // A parent 320 wide with a border of 1 and paddings of 10 on both sides leaves 320 - 2 - 20 =
  // 298. The floor of 0 keeps a very narrow parent from giving a negative width.
  double w = parent->width() - 2 * parent->getBorderSize();
  if (auto* c = dynamic_cast<const Container*>(parent)) w -= c->left() + c->right();
  return std::max(0.0, w);
}

namespace {

// Inserts a block into the parent at index, appending for an index past the end.
void insertAt(UIComponent& parent, const std::shared_ptr<UIComponent>& block, int32_t index) {
  parent.addChildAt(block, std::min(index, parent.numChildren()));
}

}  // namespace

void RTEditorUtil::createText(const std::u16string& fontFamily, uint32_t fontColor,
                              int32_t fontSize, bool background, double backgroundAlpha,
                              uint32_t backgroundColor, bool editable, double /*textHeight*/,
                              const Value& focusIn, const std::shared_ptr<UIComponent>& parentUI,
                              int32_t index, const Value& value, const Value& textFormats) {
  auto text = std::make_shared<Text>();
  text->setBackground(background);
  text->setBackgroundAlpha(backgroundAlpha);
  text->setBackgroundColor(backgroundColor);
  if (!focusIn.isNullish()) text->setFocusIn(focusIn);
  text->setFontFamily(fontFamily);
  text->setFontColor(fontColor);
  text->setFontSize(fontSize);
  text->setVerticalAlign(u"top");
  // Kept for both sizeChange calls below, so the block's width stays fixed while its height
  // follows the text.
  const double w = innerWidth(parentUI.get());
  text->setWidth(w);
  text->setEditable(editable);
  // A provisional spacing by integer division, 7 for a font size of 15; it is replaced once the
  // value is in.
  text->setLeading(fontSize / 2);
  text->setWordWrap(true);
  text->setMultiline(true);
  // Run with the text itself as its first argument, so the handler holds no reference to it.
  text->setChange(Value(platform::value::makeFunction([](const Value& ui) {
    // The argument is checked rather than assumed, so a call with anything but a Text does
    // nothing.
    auto t = ui.as<Text>();
    if (!t) return;
    t->sizeChange(t->width(), t->textHeight());
    if (auto parent = t->getParent()) parent->refresh();
  })));
  text->refresh();
  text->sizeChange(w, text->textHeight());
  // The block joins its parent before the value is set, so a change handler run by that value
  // finds a parent to refresh.
  if (parentUI && index >= 0) insertAt(*parentUI, text, index);
  text->setValue(value.isNullish() ? Value(u"") : value);
  // The refresh writes the text back in its default format, so the runs come after it.
  text->setLeading(static_cast<int32_t>(12 * Theme::ratio));
  text->refresh();
  setTextFormats(text.get(), textFormats);
  // Measured again at the very end because the spacing and the font sizes in the runs can change
  // the height.
  text->sizeChange(w, text->textHeight());
}

std::shared_ptr<Image> RTEditorUtil::createImage(bool background, double backgroundAlpha,
                                                 uint32_t backgroundColor,
                                                 const std::shared_ptr<UIComponent>& parentUI,
                                                 const Value& click, const Value& deleteClick,
                                                 int32_t index, const Value& fileauid,
                                                 const Value& horizontalAlign) {
  auto image = std::make_shared<Image>();
  image->setBackground(background);
  image->setBackgroundAlpha(backgroundAlpha);
  image->setBackgroundColor(backgroundColor);
  image->setFillMode(u"adapt");
  image->setBorderSize(1);
  // Anything but a non-empty string, null included, counts as no alignment given.
  const bool alignGiven = horizontalAlign.isString() && !horizontalAlign.asString().empty();
  image->setHorizontalAlign(alignGiven ? horizontalAlign.asString() : u"left");
  image->setWidth(innerWidth(parentUI.get()));
  // Set before the value: a picture given as bytes or a display object completes at once.
  image->setComplete(Value(platform::value::makeFunction([](const Value& ui) {
    auto img = ui.as<Image>();
    if (!img) return;
    const double pw = img->imageWidth(), ph = img->imageHeight();
    // Without picture dimensions the block keeps its size; the test also keeps pw from being a
    // zero divisor.
    if (pw > 0 && ph > 0) {
      const double w = img->width();
      // In a block 300 wide with a ratio320 of 2, a 200 x 100 picture counts as 400 wide and gets
      // the height 100 * 300 / 200 = 150; a 100 x 80 picture counts as 200 and keeps the height
      // 80.
      img->sizeChange(w, pw * Theme::ratio320 > w ? ph * w / pw : ph);
    }
    if (auto parent = std::dynamic_pointer_cast<Container>(img->getParent()))
      parent->toRealHealHeight();
  })));
  // Stored before the load starts, so getItemData can still name the file if the load leaves no
  // value.
  image->setProperty(kFileKey, fileauid);
  image->setValue(fileauid);
  // The handlers are set only when given, so a null never replaces what the image already has.
  if (!deleteClick.isNullish()) image->setKeyUp(deleteClick);
  if (!click.isNullish()) image->setClick(click);
  image->refresh();
  // A picture that is not inserted here lives on only through the returned pointer, and its
  // complete handler then finds no container to fit.
  if (parentUI && index >= 0) insertAt(*parentUI, image, index);
  return image;
}

}  // namespace orvo::framework::component
