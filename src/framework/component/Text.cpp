/*
 * Wraps a platform text field in a component that shows, edits and validates text. Code writes
 * through setText, which formats the text, hands it to the field and runs layout; user edits come
 * back through the field's change event to textChange. tempValue holds the last accepted text, and
 * validateFunction compares the field with it to decide whether valueChanged is due, at each edit
 * when oftenValidateAbled() is true and otherwise when focus leaves. refresh carries the styles
 * and handlers to the field and must set the default format before it writes the text again.
 */
#include "framework/component/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "framework/ArrayList.h"
#include "framework/component/TextProperties.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "framework/tools/MathUtil.h"
#include "platform/display/Point.h"
#include "platform/display/Stage.h"
#include "platform/input/Event.h"
#include "platform/input/FocusEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/system/Device.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldType.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::text::TextFieldType;
using platform::text::TextFormatAlign;
using platform::value::Value;
using system::Theme;

namespace {

// Margins of an unset leftMargin or rightMargin, and the room added to the measured text, in
// design pixels.
constexpr double kMargin = 10;
constexpr double kTextPadding = 4;
constexpr uint32_t kEnterKey = 13;

bool onWindows() {
  return platform::system::Device::osName().find(u"Windows") != std::u16string::npos;
}

}  // namespace

Text::Text() : textField_(std::make_shared<TextField>()) {
  textField_->setMouseWheelEnabled(false);
  addChild(textField_);
  // Handlers are given by name. The name must match a key in classInfo's method table, where the
  // call to begin_CLICK is defined.
  addOrRemoveEvent(platform::input::MouseEvent::CLICK, Value(u"begin_CLICK"), u"begin");
}

Text::~Text() {
  // The field may outlive the component when someone else holds it.
  if (changeListener_) textField_->removeEventListener(TextField::CHANGE, *changeListener_);
}

std::u16string Text::classPath() const { return std::u16string(kClassPath); }

const PropertyAccessors& Text::accessors() const { return TextProperties::table(); }

// --- Text ---

std::u16string Text::getText() const {
  return isHtmlText() ? textField_->htmlText() : textField_->text();
}

Value Text::getValue(const Value&, bool) const { return Value(getText()); }

// Null becomes empty text. Text equal to what the field holds ends here, so setting the same value
// twice reports one change. tempValue is already updated when valueChanged runs.
void Text::setValue(const Value& v, bool valueType) {
  const std::u16string text = v.isNullish() ? std::u16string() : v.toString();
  if (text == getText()) return;
  tempValue = text;
  setText(text);
  valueChanged(selfValue(), valueType);
}

// Clearing the handler does not take the field listener off, as validation may still depend on it.
void Text::setChange(const Value& handler) {
  UIComponent::setChange(handler);
  if (!handler.isNullish()) attachChange();
}

void Text::setReg(std::optional<std::u16string> name) {
  const bool attach = name && !name->empty();
  UIComponent::setReg(std::move(name));
  if (attach) attachChange();
}

// True means the text is valid and differs from the last accepted one, which it then replaces. If
// tempValue is "12" and reg rejects "12a", the field goes back to "12" and the answer is false.
// Going from unset or empty to empty is no change either.
bool Text::validateFunction() {
  const std::optional<std::u16string>& r = reg();
  if (r && !r->empty() && !validate(false)) {
    if (!tempValue) tempValue = std::u16string();
    // Written by code: the field reports no change, so the put-back cannot recurse.
    setValueWithOutChange(Value(*tempValue));
    return false;
  }
  const std::u16string current = getText();
  if ((!tempValue || tempValue->empty()) && current.empty()) return false;
  if (tempValue && *tempValue == current) return false;
  tempValue = current;
  return true;
}

// Empty text skips the number formatting and stays empty. This neither touches tempValue nor calls
// valueChanged; setValue does both. The layout at the end is needed because the field's height
// follows the height of its text.
void Text::setText(std::u16string v) {
  if (decimalDigits_ && !v.empty()) {
    // ToFixed brings the decimals into its own range; the clamp only keeps the cast defined.
    const int digits = static_cast<int>(std::clamp(*decimalDigits_, -1.0, 100.0));
    v = tools::MathUtil::ToFixed(Value(v), digits);
  }
  if (isHtmlText()) {
    htmlSource_ = v;
    textField_->setHtmlText(v);
  } else {
    htmlSource_.reset();
    textField_->setText(v);
  }
  layout();
}

// Brings a changed default format to text already in the field by writing that text again, so it
// must follow setDefaultTextFormat.
void Text::rewriteText() {
  if (isHtmlText()) {
    // Markup given by code is read again under the new default format, so that what it does
    // not say follows the styles; text the user has edited since keeps its formats.
    textField_->setHtmlText(htmlSource_ ? *htmlSource_ : textField_->htmlText());
  } else {
    textField_->setText(std::u16string(textField_->text()));
  }
}

// --- Styles ---

std::u16string Text::fontFamily() const { return fontFamily_.value_or(Theme::fontFamily); }

// While unset, the theme is read at each call, so a changed theme reaches the text at the next
// refresh.
int32_t Text::fontSize() const { return fontSize_.value_or(Theme::fontSize); }

uint32_t Text::fontColor() const { return fontColor_.value_or(Theme::fontColor); }

// The theme's ratio scales just the fallback: at ratio 2 an unset margin is 20, while a set margin
// of 10 stays 10.
double Text::leftMargin() const { return leftMargin_.value_or(kMargin * Theme::ratio); }

double Text::rightMargin() const { return rightMargin_.value_or(kMargin * Theme::ratio); }

// Design mode 3 or higher makes the text editable even after setEditable(false).
bool Text::editable() const { return designMode() >= 3 || editable_.value_or(defaultEditable()); }

// The field's type changes at once; the focus and key handlers follow at the next refresh.
void Text::setEditable(bool on) {
  editable_ = on;
  applyFieldType();
}

void Text::applyFieldType() {
  textField_->setType(editable() ? TextFieldType::Input : TextFieldType::Dynamic);
}

void Text::setRestrict(std::optional<std::u16string> pattern) {
  restrict_ = std::move(pattern);
  textField_->setRestrict(restrict_);
}

void Text::setMaxChars(int32_t n) {
  maxChars_ = n;
  textField_->setMaxChars(n);
}

// Null, empty text and what is not a number switch the formatting off. Empty text is caught before
// toNumber so that it cannot count as 0 decimals. The new setting applies from the next setText;
// text already shown stays as it is.
void Text::setDecimalDigits(const Value& v) {
  if (v.isNullish() || (v.isString() && v.asString().empty())) {
    decimalDigits_.reset();
    return;
  }
  const double d = v.toNumber();
  if (std::isnan(d))
    decimalDigits_.reset();
  else
    decimalDigits_ = d;
}

uint32_t Text::borderColor() const {
  return isDefault(u"borderColor") ? Theme::textBorderColor : UIComponent::borderColor();
}

// --- Formatting ---

Text::TextFormat Text::createTextFormat() const {
  TextFormat f;
  f.align = platform::text::alignFromName(horizontalAlign()).value_or(TextFormatAlign::Left);
  f.font = fontFamily();
  f.color = fontColor();
  f.size = fontSize();
  f.bold = bold();
  f.italic = italic();
  f.underline = underline();
  f.leading = leading();
  f.leftMargin = leftMargin();
  f.rightMargin = rightMargin();
  return f;
}

// Without a format the range goes back to the field's default format.
void Text::setTextFormat(const std::optional<TextFormat>& format, int32_t beginIndex,
                         int32_t endIndex) {
  textField_->setTextFormat(format ? *format : textField_->defaultTextFormat(), beginIndex,
                            endIndex);
}

// --- The field's state ---

int32_t Text::length() const { return textField_->length(); }
int32_t Text::selectionBeginIndex() const { return textField_->selectionBeginIndex(); }
int32_t Text::selectionEndIndex() const { return textField_->selectionEndIndex(); }
void Text::setSelection(int32_t beginIndex, int32_t endIndex) {
  textField_->setSelection(beginIndex, endIndex);
}
int32_t Text::caretIndex() const { return textField_->caretIndex(); }
int32_t Text::numLines() const { return textField_->numLines(); }
int32_t Text::getLineIndexOfChar(int32_t charIndex) const {
  return textField_->getLineIndexOfChar(charIndex);
}
int32_t Text::getLineIndexAtPoint(double x, double y) const {
  return textField_->getLineIndexAtPoint(x, y);
}

// --- Measures ---

double Text::textHeight() const {
  const double extra = onWindows() ? fontSize() / 4.0 : kTextPadding * Theme::ratio;
  return textField_->textHeight() + extra;
}

// With 100 measured, unset margins, ratio 1 and a border of 1 this gives 100 + 10 + 10 + 4 + 2 =
// 126.
double Text::textWidth() const {
  return textField_->textWidth() + leftMargin() + rightMargin() + kTextPadding * Theme::ratio +
         2 * getBorderSize();
}

// --- Designer support ---

std::shared_ptr<ArrayList> Text::propertyList() const {
  std::shared_ptr<ArrayList> list = UIComponent::propertyList();
  list->addAll(Value(UIProperties::text()));
  return list;
}

// --- Life cycle ---

void Text::refresh() {
  UIComponent::refresh();
  TextField& f = *textField_;
  f.setWidth(width());
  f.setHeight(height());
  f.setSelectable(selectable());
  f.setAlpha(fontAlpha());
  f.setMultiline(multiline());
  f.setWordWrap(wordWrap());
  f.setDisplayAsPassword(displayAsPassword());
  // An editable field is selectable whatever selectable() said above. refresh can run many times,
  // and attachChange allows for that by adding its listener once. In the other branch, a null
  // handler takes the focus handlers off.
  if (editable()) {
    f.setType(TextFieldType::Input);
    f.setSelectable(true);
    addOrRemoveEvent(platform::input::FocusEvent::FOCUS_IN, Value(u"FOCUS_IN"), u"begin");
    addOrRemoveEvent(platform::input::FocusEvent::FOCUS_OUT, Value(u"FOCUS_OUT"), u"begin");
    attachChange();
    addOrRemoveEvent(platform::input::KeyboardEvent::KEY_UP, Value(u"beginKeyUp"), u"begin");
  } else {
    f.setType(TextFieldType::Dynamic);
    addOrRemoveEvent(platform::input::FocusEvent::FOCUS_IN, Value::null(), u"begin");
    addOrRemoveEvent(platform::input::FocusEvent::FOCUS_OUT, Value::null(), u"begin");
  }
  // The order matters: the text is written again under the new format, and layout then measures
  // the result.
  f.setDefaultTextFormat(createTextFormat());
  rewriteText();
  layout();
}

bool Text::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) {
    textField_->setWidth(width());
    layout();
  }
  return changed;
}

void Text::destory() {
  UIComponent::destory();
  // The listener captures this, so it must not outlive the component. The reset tells the
  // destructor that nothing is left to remove.
  if (changeListener_) {
    textField_->removeEventListener(TextField::CHANGE, *changeListener_);
    changeListener_.reset();
  }
}

void Text::setDesignMode(int mode) {
  // The mode decides editable(), and refresh is what carries that to the field's type and
  // handlers.
  UIComponent::setDesignMode(mode);
  refresh();
}

// Places the field inside the border. With height 100, border 1 and a text height of 20, the inner
// height is 98: centred text gets y = 40, bottom text y = 79, and other alignments give the field
// the full 98 at y = 1. Text taller than 98 is cut to 98, which puts y at 1 in each case. The
// width is set before textHeight() is read because wrapped text changes height with it.
void Text::layout() {
  TextField& f = *textField_;
  const double b = getBorderSize();
  const double innerHeight = std::max(0.0, height() - 2 * b);
  f.setX(b);
  f.setWidth(std::max(0.0, width() - 2 * b));
  const double fieldHeight = std::min(textHeight(), innerHeight);
  f.setHeight(fieldHeight);
  f.setScrollV(1);
  const std::u16string align = verticalAlign();
  if (align == u"center") {
    f.setY((height() - fieldHeight) / 2);
  } else if (align == u"bottom") {
    f.setY(height() - fieldHeight - b);
  } else {
    f.setHeight(innerHeight);
    f.setY(b);
  }
}

// --- Press effect ---

void Text::beginMouseOver(const Value& ui) {
  // The format carries the colour alone, as the other styles are not meant to change under the
  // mouse. rewriteText then shows it on the present text; beginMouseOut does the same with the
  // normal colour and alpha.
  TextFormat colour;
  colour.color = mouseOverFontColor();
  textField_->setDefaultTextFormat(colour);
  textField_->setAlpha(mouseOverFontAlpha());
  rewriteText();
  UIComponent::beginMouseOver(ui);
}

void Text::beginMouseOut(const Value& ui) {
  TextFormat colour;
  colour.color = fontColor();
  textField_->setDefaultTextFormat(colour);
  textField_->setAlpha(fontAlpha());
  rewriteText();
  UIComponent::beginMouseOut(ui);
}

// --- Handlers ---

void Text::begin_CLICK(const Value& event) {
  if (!editable()) return;
  textField_->setType(TextFieldType::Input);
  if (platform::display::Stage* s = stage()) s->setFocus(textField_);
  auto mouse = event.as<platform::input::MouseEvent>();
  if (!mouse) return;
  const platform::display::Point p = globalToLocal({mouse->stageX(), mouse->stageY()});
  const TextField& f = *textField_;
  // The field can be smaller than the component, so a click may miss it. With the field at y = 40
  // and 20 high, a click at y = 10 puts the caret at the start and one at y = 90 at the end.
  // Inside the field the selection is left alone.
  if (p.y < f.y() || p.x < f.x()) {
    setSelection(0, 0);
  } else if (p.y > f.y() + f.height() || p.x > f.x() + f.width()) {
    const int32_t end = length();
    setSelection(end, end);
  }
}

bool Text::focusStaysInside(const Value& event) const {
  auto focus = event.as<platform::input::FocusEvent>();
  if (!focus) return false;
  // In a focus-out event this is the object gaining the focus; when there is none, the focus
  // counts as leaving.
  auto other = focus->relatedObject();
  return other && (other.get() == this || contains(other.get()));
}

void Text::FOCUS_IN(const Value&) {
  // The stage switches the input method on while an input field holds the focus; focus that
  // lands on the component itself is handed on to its field.
  platform::display::Stage* s = stage();
  if (!s || textField_->type() != TextFieldType::Input) return;
  if (s->focus() != textField_) s->setFocus(textField_);
}

void Text::FOCUS_OUT(const Value& event) {
  // Focus moving between the component and its own field does not leave the text.
  if (focusStaysInside(event)) return;
  // The field is scrolled back to its beginning. With oftenValidateAbled() the edits were already
  // judged in textChange, so nothing is reported here.
  textField_->setScrollH(0);
  textField_->setScrollV(1);
  if (!oftenValidateAbled() && validateFunction()) valueChanged(selfValue());
}

void Text::beginKeyUp(const Value& event) {
  if (oftenValidateAbled()) return;
  auto key = event.as<platform::input::KeyboardEvent>();
  if (!key || key->keyCode() != kEnterKey) return;
  // Enter commits by giving up the focus: the focus-out event that follows leads to FOCUS_OUT,
  // which validates and reports.
  if (platform::display::Stage* s = stage()) s->setFocus(nullptr);
}

void Text::textChange() {
  // Edited markup is the field's own from now on.
  htmlSource_.reset();
  // An edit can add or remove lines, which changes the height that layout works with.
  if (multiline()) layout();
  if (oftenValidateAbled() && validateFunction()) valueChanged(selfValue());
}

// refresh, setChange and setReg may each call this, in whatever order. Without the check a second
// listener would handle each edit twice, and the handle of the first would be lost and could not
// be removed.
void Text::attachChange() {
  if (changeListener_) return;
  // The field is the component's own for the component's whole life; the listener is
  // removed at destory() and in the destructor.
  changeListener_ = textField_->addEventListener(TextField::CHANGE,
                                                 [this](platform::input::Event&) { textChange(); });
}

// --- The class for dynamic code ---

namespace {

using Args = std::span<const Value>;

// A missing argument becomes an undefined value, which the handlers then find to be no event of
// their type.
Value arg(Args a, size_t i) { return i < a.size() ? a[i] : Value(); }

// A method of Text (or a subclass) by name; on any other instance it does nothing.
platform::value::Method method(int arity, std::function<void(Text&, Args)> body) {
  return {arity, [body = std::move(body)](platform::value::Instance& self, Args a) {
            if (auto* t = dynamic_cast<Text*>(&self)) body(*t, a);
            return Value();
          }};
}

}  // namespace

platform::value::ClassInfo Text::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Text>(); };
  // The handlers that the events table names; each is run with (component, event).
  c.methods[u"begin_CLICK"] = method(2, [](Text& t, Args a) { t.begin_CLICK(arg(a, 1)); });
  c.methods[u"FOCUS_IN"] = method(2, [](Text& t, Args a) { t.FOCUS_IN(arg(a, 1)); });
  c.methods[u"FOCUS_OUT"] = method(2, [](Text& t, Args a) { t.FOCUS_OUT(arg(a, 1)); });
  c.methods[u"beginKeyUp"] = method(2, [](Text& t, Args a) { t.beginKeyUp(arg(a, 1)); });
  return c;
}

namespace {
// Built during static initialisation, so the class is made known to the registry without a call
// from elsewhere.
const platform::value::ClassRegistration registration{[] { return Text::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
