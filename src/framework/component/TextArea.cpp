/*
 * Multi-line text editing inside a scrolling container: one inner Text holds the value and takes
 * the input, while the container supplies the skin, the border and the scroll position. Styles are
 * kept here in optional fields and handed to the inner text by refresh(); restrict, maxChars and
 * editable also go to it as soon as they are set. fit() makes the inner text as high as its
 * content but no lower than the view, so long text is scrolled by the container. Arrow keys and
 * selection drags then bring the caret's or the pointer's line into view. A table of accessors at
 * the end offers the properties by name.
 */
#include "framework/component/TextArea.h"

#include <algorithm>
#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/ContainerProperties.h"
#include "framework/component/DragManager.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/Text.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

// Key codes 37 to 40 are left, up, right and down, so a single range test covers the four arrow
// keys.
constexpr uint32_t kLeft = 37, kDown = 40;

}  // namespace

TextArea::TextArea() : text_(std::make_shared<Text>()) {
  text_->setEditable(true);
  text_->setMultiline(true);
  text_->setHorizontalAlign(u"left");
  // With "top" the field fills the whole inner height instead of only its text's height, so the
  // space below the last line still belongs to the field.
  text_->setVerticalAlign(u"top");
  // The inner text paints no background of its own, which leaves the area's skin visible behind
  // the letters.
  text_->setBackgroundAlpha(0);
  addChild(text_);
  // Each handler finds its text area through its arguments, so none holds a reference to it.
  addOrRemoveEvent(platform::input::KeyboardEvent::KEY_DOWN,
                   Value(platform::value::makeFunction([](const Value& ui, const Value& event) {
                     if (auto area = ui.as<TextArea>()) area->onKeyDown(event);
                   })),
                   u"begin");
  // This handler receives the inner text as its component, so the area is looked up as the parent
  // on each call; a text without a TextArea parent is ignored.
  text_->setMouseMove(Value(platform::value::makeFunction([](const Value& ui, const Value& event) {
    auto inner = ui.as<Text>();
    if (!inner) return;
    if (auto area = std::dynamic_pointer_cast<TextArea>(inner->getParent()))
      area->onSelectionDrag(event);
  })));
}

TextArea::~TextArea() = default;

std::u16string TextArea::classPath() const { return std::u16string(kClassPath); }

// --- Value ---

void TextArea::setValue(const Value& v, bool valueType) { text_->setValue(v, valueType); }

Value TextArea::getValue(const Value&, bool) const { return text_->getValue(); }

// Reads false until the property is assigned; after that the container's answer counts. The skin
// getters below follow the same pattern with their own defaults.
bool TextArea::complex() const { return isDefault(u"complex") ? false : Container::complex(); }

void TextArea::valueChanged(const Value& target, bool valueType) {
  drawSkin();
  Container::valueChanged(target, valueType);
}

// --- Skin defaults ---

double TextArea::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 1 : Container::backgroundAlpha();
}

bool TextArea::border() const { return isDefault(u"border") ? true : Container::border(); }

double TextArea::borderAlpha() const {
  return isDefault(u"borderAlpha") ? Theme::textBorderAlpha : Container::borderAlpha();
}

uint32_t TextArea::borderColor() const {
  return isDefault(u"borderColor") ? Theme::textBorderColor : Container::borderColor();
}

double TextArea::borderSize() const {
  return isDefault(u"borderSize") ? Theme::borderSize : Container::borderSize();
}

// --- Styles ---

std::u16string TextArea::fontFamily() const { return fontFamily_.value_or(Theme::fontFamily); }
// The default is read on each call and never stored, so fontSize_ stays empty and still tells that
// nothing was assigned.
int32_t TextArea::fontSize() const { return fontSize_.value_or(Theme::fontSize); }
uint32_t TextArea::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

void TextArea::setRestrict(std::optional<std::u16string> pattern) {
  // A copy is kept because refresh() passes the pattern on again and the accessors report it. The
  // next line must read restrict_, since pattern has been moved from. An unset pattern allows
  // every character, an empty one none.
  restrict_ = std::move(pattern);
  text_->setRestrict(restrict_);
}

void TextArea::setMaxChars(int32_t n) {
  maxChars_ = n;
  text_->setMaxChars(n);
}

// The answer comes from the inner text, which also reports true from design mode 3 on. editable_
// only records what was assigned, for the accessors.
bool TextArea::editable() const { return text_->editable(); }
void TextArea::setEditable(bool on) {
  editable_ = on;
  text_->setEditable(on);
}

// --- Views ---

const std::shared_ptr<platform::text::TextField>& TextArea::textField() const {
  return text_->textField();
}
int32_t TextArea::numLines() const { return text_->numLines(); }
double TextArea::textWidth() const { return text_->textWidth(); }
double TextArea::textHeight() const { return text_->textHeight(); }
int32_t TextArea::selectionBeginIndex() const { return text_->selectionBeginIndex(); }
int32_t TextArea::selectionEndIndex() const { return text_->selectionEndIndex(); }
void TextArea::setSelection(int32_t beginIndex, int32_t endIndex) {
  text_->setSelection(beginIndex, endIndex);
}

// --- Life cycle ---

void TextArea::refresh() {
  Container::refresh();
  // The display area is read after the container's own refresh, so the text gets its size as that
  // refresh left it.
  text_->sizeChange(displayAreaWidth(), displayAreaHeight());
  // Most of these setters only store their value; the inner text's refresh() carries it to the
  // field. They therefore come before that call and before fit(), whose measurement depends on
  // font, leading and wrapping. maxChars and editable are absent because their setters forward at
  // once.
  text_->setFontFamily(fontFamily());
  text_->setFontSize(fontSize());
  text_->setFontColor(fontColor());
  text_->setFontAlpha(fontAlpha());
  text_->setBold(bold());
  text_->setItalic(italic());
  text_->setUnderline(underline());
  text_->setLeading(leading());
  text_->setWordWrap(wordWrap());
  text_->setSelectable(selectable());
  text_->setIsHtmlText(isHtmlText());
  text_->setRestrict(restrict_);
  text_->refresh();
  fit();
}

bool TextArea::sizeChange(double w, double h) {
  const bool changed = Container::sizeChange(w, h);
  // The container has taken the new size by now, so fit() measures against the new display area.
  // An unchanged size skips the work.
  if (changed) fit();
  return changed;
}

void TextArea::fit() {
  const double w = displayAreaWidth();
  const double h = displayAreaHeight();
  // First pass: only the width changes and the old height is kept, because the width decides where
  // lines wrap and so how high the text becomes. Measuring before this would give the height for
  // the old width.
  text_->sizeChange(w, text_->height());
  text_->refresh();
  const double textH = text_->textHeight();
  // Second pass: the larger of text and view height. With a view of 200, a text of 350 makes the
  // component 350 high and leaves 150 to scroll, while a text of 120 is stretched to 200 and fills
  // the view.
  text_->sizeChange(w, textH > h ? textH : h);
  text_->refresh();
  caretIntoView();
}

// --- Keeping the caret in view ---

void TextArea::scrollToLine(int32_t line, int32_t margin) {
  // At least one line is assumed, which keeps the division below from dividing by zero.
  const int32_t lines = std::max(1, text_->numLines());
  // An average: the component's full height shared among its lines, so lines of differing font
  // size are located only approximately.
  const double lineHeight = text_->height() / lines;
  const double top = (line - margin) * lineHeight;
  const double bottom = (line + margin + (margin == 1 ? 1 : 0)) * lineHeight - displayAreaHeight();
  const double position = verticalScrollPosition();
  if (bottom > position)
    positionChange(horizontalScrollPosition(), bottom);
  else if (top < position)
    positionChange(horizontalScrollPosition(), top);
}

void TextArea::caretIntoView() {
  if (verticalMaxScrollPosition() <= 0) return;
  const int32_t caret = text_->caretIndex();
  // A caret behind the last character, such as index 3 in "abc", has no character whose line could
  // be asked for, so the view goes straight to the end.
  if (caret == static_cast<int32_t>(getValue().toString().size())) {
    positionChange(horizontalScrollPosition(), verticalMaxScrollPosition());
    return;
  }
  int32_t line = text_->getLineIndexOfChar(caret);
  // No line was found for the index: fall back to the last line, or to 0 when the field reports no
  // lines.
  if (line < 0) line = std::max(0, text_->numLines() - 1);
  scrollToLine(line, 1);
}

void TextArea::onKeyDown(const Value& event) {
  auto key = event.as<platform::input::KeyboardEvent>();
  if (!key || key->keyCode() < kLeft || key->keyCode() > kDown) return;
  if (text_->height() > displayAreaHeight()) caretIntoView();
}

void TextArea::onSelectionDrag(const Value& event) {
  auto mouse = event.as<platform::input::MouseEvent>();
  // Only a move with the button held is a selection drag; while DragManager carries something, the
  // move belongs to that drag and must not scroll the text.
  if (!mouse || !mouse->buttonDown() || DragManager::currentDragTarget()) return;
  if (verticalMaxScrollPosition() <= 0) return;
  const auto& field = *text_->textField();
  // The event gives stage coordinates, but the line lookup expects a point in the field's own
  // space.
  const platform::display::Point p = field.globalToLocal({mouse->stageX(), mouse->stageY()});
  const int32_t line = text_->getLineIndexAtPoint(p.x, p.y);
  if (line < 0) return;
  // The wider margin of 3 scrolls before the pointer reaches the edge, so a selection can keep
  // growing past the visible lines.
  scrollToLine(line, 3);
}

// --- Designer support ---

std::shared_ptr<ArrayList> TextArea::propertyList() const {
  using P = UIProperties;
  std::shared_ptr<ArrayList> list =
      P::basic(true, true, true, true, /*complex*/ true, /*value*/ true, /*valueField*/ true,
               /*enabled*/ true, /*visible*/ true, /*reg*/ false, /*printVisible*/ true,
               /*required*/ true, /*validateTip*/ true, /*click*/ false, /*change*/ false,
               /*title*/ false, /*titleColor*/ false);
  list->addAll(Value(P::skin()));
  list->addAll(Value(P::layOut()));
  list->addAll(Value(P::verticalContainer()));
  list->addAll(Value(P::horizontalContainer()));
  // The alignments and multiline are withheld because the constructor fixes them. isHtmlText is
  // withheld too, yet stays reachable by name through accessors().
  list->addAll(Value(P::text(/*fontFamily*/ true, /*fontSize*/ true, /*fontColor*/ true,
                             /*fontAlpha*/ true, /*editable*/ true, /*horizontalAlign*/ false,
                             /*multiline*/ false, /*wordWrap*/ true, /*bold*/ true,
                             /*italic*/ true, /*underline*/ true, /*leading*/ true,
                             /*restrict*/ true, /*leftMargin*/ false, /*rightMargin*/ false,
                             /*maxChars*/ true, /*selectable*/ true,
                             /*oftenValidateAbled*/ false, /*isHtmlText*/ false,
                             /*verticalAlign*/ false, /*displayAsPassword*/ false,
                             /*mouseOverFontColor*/ false, /*mouseOverFontAlpha*/ false,
                             /*decimalDigits*/ false)));
  return list;
}

namespace {

using Accessor = PropertyAccessors::Accessor;

// The cast is unchecked, so the entries of this table may only be used on a TextArea or a class
// derived from it.
TextArea& area(UIComponent& c) { return static_cast<TextArea&>(c); }
const TextArea& area(const UIComponent& c) { return static_cast<const TextArea&>(c); }

template <class T>
Value optionalValue(const std::optional<T>& v) {
  // Null stands for "not assigned". An unset fontSize gives null here, while its getter gives the
  // Theme's size.
  return v ? Value(*v) : Value::null();
}

}  // namespace

const PropertyAccessors& TextArea::accessors() const {
  // Built on the first call and then shared by every instance, so the entries must take their
  // component as an argument and keep no state of their own.
  static const PropertyAccessors t = buildTable();
  return t;
}

PropertyAccessors TextArea::buildTable() {
  PropertyAccessors t = ContainerProperties::table();
// Two steps are needed: TAVELO_U first turns bold into "bold", then TAVELO_U2 joins the u to it,
// giving u"bold". Within one macro the order of # and ## would be unspecified.
#define TAVELO_U2(s) u##s
#define TAVELO_U(name) TAVELO_U2(#name)
  // One entry per style kept in an optional field: the getter's value, the setter with the
  // ECMAScript conversion, the field, and unsetting it.
#define TAVELO_AREA_STYLE(name, setter, convert)                                      \
  t.add(TAVELO_U(name),                                                               \
        Accessor{[](const UIComponent& c) { return Value(area(c).name()); },          \
                 [](UIComponent& c, const Value& v) { area(c).setter(convert); },     \
                 [](const UIComponent& c) { return optionalValue(area(c).name##_); }, \
                 [](UIComponent& c) { area(c).name##_.reset(); }})
  // The third argument is an expression in v, the parameter of the setter lambda it is pasted
  // into.
  TAVELO_AREA_STYLE(fontFamily, setFontFamily, v.toString());
  TAVELO_AREA_STYLE(fontSize, setFontSize, v.toInt32());
  TAVELO_AREA_STYLE(fontColor, setFontColor, v.toUint32());
  TAVELO_AREA_STYLE(fontAlpha, setFontAlpha, v.toNumber());
  TAVELO_AREA_STYLE(bold, setBold, v.toBoolean());
  TAVELO_AREA_STYLE(italic, setItalic, v.toBoolean());
  TAVELO_AREA_STYLE(underline, setUnderline, v.toBoolean());
  TAVELO_AREA_STYLE(leading, setLeading, v.toInt32());
  TAVELO_AREA_STYLE(wordWrap, setWordWrap, v.toBoolean());
  TAVELO_AREA_STYLE(selectable, setSelectable, v.toBoolean());
  TAVELO_AREA_STYLE(isHtmlText, setIsHtmlText, v.toBoolean());
#undef TAVELO_AREA_STYLE
#undef TAVELO_U
#undef TAVELO_U2
  t.add(u"maxChars", {[](const UIComponent& c) { return Value(area(c).maxChars()); },
                      [](UIComponent& c, const Value& v) { area(c).setMaxChars(v.toInt32()); },
                      [](const UIComponent& c) { return optionalValue(area(c).maxChars_); },
                      [](UIComponent& c) {
                        area(c).maxChars_.reset();
                        // Clearing the stored value is not enough: refresh() does not pass
                        // maxChars on, so the inner text would keep its old limit. 0 means no
                        // limit.
                        area(c).text_->setMaxChars(0);
                      }});
  t.add(u"restrict", {[](const UIComponent& c) { return optionalValue(area(c).restrict_); },
                      [](UIComponent& c, const Value& v) {
                        // Null and undefined are caught before the conversion to text, because any
                        // text, even an empty one, would impose a restriction instead of lifting
                        // it.
                        area(c).setRestrict(v.isNullish()
                                                ? std::nullopt
                                                : std::optional<std::u16string>(v.toString()));
                      },
                      [](const UIComponent& c) { return optionalValue(area(c).restrict_); },
                      [](UIComponent& c) { area(c).setRestrict(std::nullopt); }});
  t.add(u"editable", {[](const UIComponent& c) { return Value(area(c).editable()); },
                      [](UIComponent& c, const Value& v) { area(c).setEditable(v.toBoolean()); },
                      [](const UIComponent& c) { return optionalValue(area(c).editable_); },
                      [](UIComponent& c) {
                        // Returns to the constructor's state. The inner text is set directly
                        // because the area's setEditable() would record true as an assigned value.
                        area(c).text_->setEditable(true);
                        area(c).editable_.reset();
                      }});
  return t;
}

platform::value::ClassInfo TextArea::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Container::kClassPath);
  c.factory = [] { return std::make_shared<TextArea>(); };
  return c;
}

namespace {
// A namespace-scope object, so its constructor runs during static initialization, with no call
// needed from elsewhere.
const platform::value::ClassRegistration registration{[] { return TextArea::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
