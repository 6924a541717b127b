/*
 * Pairs a text field with a row of link buttons to its right, whose captions come from one
 * comma-separated text. The value lives in the inner text, and refresh() copies the styles into it
 * before the layout. layout() starts from the full width, splits the captions and has addButtons()
 * take room from the text. It runs on refresh() and on a changed size, and it replaces the buttons
 * rather than keeping them. A click finds the Scan through its button and runs buttonClick with
 * the caption.
 */
#include "framework/component/Scan.h"

#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/LinkButton.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/Text.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

Scan::Scan() : text_(std::make_shared<Text>()) {
  text_->setBorder(true);
  text_->sizeChange(width(), height());
  addChild(text_);
}

Scan::~Scan() = default;

std::u16string Scan::classPath() const { return std::u16string(kClassPath); }

// --- Properties ---

double Scan::buttonWidth() const {
  // The first read stores the default, so from then on the property table's stored value is a
  // number instead of null, until it is reset. buttonGap() works the same way.
  if (!buttonWidth_) buttonWidth_ = kButtonWidth;
  return *buttonWidth_;
}

double Scan::buttonGap() const {
  if (!buttonGap_) buttonGap_ = kButtonGap;
  return *buttonGap_;
}

std::u16string Scan::fontFamily() const { return fontFamily_.value_or(Theme::fontFamily); }
uint32_t Scan::fontColor() const { return fontColor_.value_or(Theme::fontColor); }
int32_t Scan::fontSize() const { return fontSize_.value_or(Theme::fontSize); }

bool Scan::border() const { return isDefault(u"border") ? true : UIComponent::border(); }

uint32_t Scan::borderColor() const {
  return isDefault(u"borderColor") ? Theme::textBorderColor : UIComponent::borderColor();
}

// --- Value ---

Value Scan::getValue(const Value&, bool) const { return text_->getValue(); }

void Scan::setValue(const Value& v, bool valueType) { text_->setValue(v, valueType); }

// --- Life cycle ---

void Scan::refresh() {
  UIComponent::refresh();
  Text& t = *text_;
  // Styles are resolved here, theme defaults included, and written into the text, so one set on
  // the Scan reaches the text at the next refresh().
  t.setBackground(background());
  t.setBackgroundColor(backgroundColor());
  t.setBackgroundAlpha(backgroundAlpha());
  t.setBorderColor(borderColor());
  t.setBorderAlpha(borderAlpha());
  t.setBorder(border());
  t.setBorderSize(borderSize());
  t.setEditable(editable());
  t.setFontFamily(fontFamily());
  t.setFontColor(fontColor());
  t.setFontSize(fontSize());
  t.setFontAlpha(fontAlpha());
  t.setBold(bold());
  t.setItalic(italic());
  t.refresh();
  layout();
}

// Each colour is followed by 0: the background and border to be seen are those refresh() gives the
// inner text.
void Scan::drawSkin() { _drawSkin(backgroundColor(), 0, borderColor(), 0); }

bool Scan::sizeChange(double w, double h) {
  const bool changed = UIComponent::sizeChange(w, h);
  if (changed) layout();
  return changed;
}

void Scan::layout() {
  // addButtons() subtracts from the text's current width, so each layout has to restore the full
  // width first. At width 300, two buttons of 60 with gap 5 leave 170; without this line a second
  // layout would leave 40.
  text_->sizeChange(width(), height());
  const std::u16string labels = buttonLabels();
  if (labels.empty()) {
    // No captions: the buttons of an earlier layout go, and the text keeps the full width.
    removeButtons();
    text_->refresh();
    return;
  }
  std::vector<std::u16string> parts;
  size_t from = 0;
  // Empty parts are kept: "a,,b" gives three captions, the middle one empty, and "a," gives two.
  // After a final comma, from equals the length, which find() and substr() both accept.
  while (true) {
    const size_t comma = labels.find(u',', from);
    parts.push_back(labels.substr(from, comma == std::u16string::npos ? comma : comma - from));
    if (comma == std::u16string::npos) break;
    from = comma + 1;
  }
  addButtons(parts, buttonHandler());
}

void Scan::removeButtons() {
  for (const auto& b : buttons_) {
    // A listed button may have left this Scan already, so only those still in it are removed;
    // destory() runs for all of them.
    if (b->parent() == this) removeChild(b.get());
    b->destory();
  }
  buttons_.clear();
}

void Scan::addButtons(const std::vector<std::u16string>& bLabels, const Value& clickFun) {
  if (bLabels.empty() || clickFun.isNullish()) return;
  removeButtons();
  const double bw = buttonWidth();
  const double bg = buttonGap();
  const double n = static_cast<double>(bLabels.size());
  text_->sizeChange(text_->width() - (bw + bg) * n, text_->height());
  for (size_t i = 0; i < bLabels.size(); ++i) {
    auto b = std::make_shared<LinkButton>();
    // The caption is the button's value, which is what the click handler passes on to tell the
    // buttons apart.
    b->setValue(Value(bLabels[i]));
    b->sizeChange(bw, height());
    b->setClick(clickFun);
    b->refresh();
    // With 170 left for the text at x 0, width 60 and gap 5, the buttons start at 175 and 240, and
    // the second ends at 300, the full width.
    b->moveTo(text_->x() + text_->width() + (bw + bg) * static_cast<double>(i) + bg, 0);
    addChild(b);
    buttons_.push_back(b);
  }
  text_->refresh();
}

Value Scan::buttonHandler() {
  // Finds its Scan through the button, so the buttons hold no reference to it.
  return Value(platform::value::makeFunction([](const Value& button, const Value& event) {
    auto b = button.as<UIComponent>();
    if (!b) return;
    // A click on a button that is not directly inside a Scan is dropped. The shared pointer holds
    // the Scan while buttonClick runs, even if the handler removes it from its parent.
    auto scan = std::dynamic_pointer_cast<Scan>(b->getParent());
    if (!scan) return;
    scan->executeEvent(scan->buttonClick(), b->getValue(), event);
  }));
}

void Scan::destory() {
  buttons_.clear();
  UIComponent::destory();
}

// --- Designer support ---

std::shared_ptr<ArrayList> Scan::propertyList() const {
  using P = UIProperties;
  std::shared_ptr<ArrayList> list =
      P::basic(true, true, true, true, /*complex*/ false, /*value*/ false, /*valueField*/ true,
               /*enabled*/ true, /*visible*/ true, /*reg*/ false, /*printVisible*/ true,
               /*required*/ false, /*validateTip*/ false, /*click*/ false, /*change*/ false,
               /*title*/ false, /*titleColor*/ false);
  list->addAll(Value(P::skin(true, true, true, true, true, true, true, true,
                             /*mouseOverColor*/ false, /*mouseOverAlpha*/ false)));
  list->addAll(Value(P::text(/*fontFamily*/ true, /*fontSize*/ true, /*fontColor*/ true,
                             /*fontAlpha*/ true, /*editable*/ true, false, false, false,
                             /*bold*/ true, /*italic*/ true, false, false, false, false, false,
                             false, false, false, false, false, false, false, false, false)));
  // editable is off here because the text group above already lists it.
  list->addAll(Value(P::scan(/*labelWidth*/ false, /*buttonClick*/ true, /*buttonLabels*/ true,
                             /*buttonGap*/ true, /*buttonWidth*/ true, /*labelName*/ false,
                             /*gap*/ false, /*editable*/ false)));
  return list;
}

namespace {

using Accessor = PropertyAccessors::Accessor;

Scan& scan(UIComponent& c) { return static_cast<Scan&>(c); }
const Scan& scan(const UIComponent& c) { return static_cast<const Scan&>(c); }

template <class T>
Value optionalValue(const std::optional<T>& v) {
  return v ? Value(*v) : Value::null();
}

}  // namespace

const PropertyAccessors& Scan::accessors() const {
  static const PropertyAccessors t = buildTable();
  return t;
}

PropertyAccessors Scan::buildTable() {
  PropertyAccessors t = ComponentProperties::table();
// Two steps are needed: #name first becomes a string literal, and only then is the u prefix pasted
// onto it, giving u"buttonWidth" for buttonWidth.
#define TAVELO_U2(s) u##s
#define TAVELO_U(name) TAVELO_U2(#name)
// The name has to match both the getter and, with an underscore added, the optional field:
// buttonWidth uses buttonWidth() and buttonWidth_. The convert expression is placed inside the
// setter lambda and reads its parameter v, so that parameter cannot be renamed alone.
#define TAVELO_SCAN_PROPERTY(name, setter, convert)                                   \
  t.add(TAVELO_U(name),                                                               \
        Accessor{[](const UIComponent& c) { return Value(scan(c).name()); },          \
                 [](UIComponent& c, const Value& v) { scan(c).setter(convert); },     \
                 [](const UIComponent& c) { return optionalValue(scan(c).name##_); }, \
                 [](UIComponent& c) { scan(c).name##_.reset(); }})
  // Null becomes an empty text, which layout() takes as no buttons.
  TAVELO_SCAN_PROPERTY(buttonLabels, setButtonLabels,
                       v.isNullish() ? std::u16string() : v.toString());
  TAVELO_SCAN_PROPERTY(buttonWidth, setButtonWidth, v.toNumber());
  TAVELO_SCAN_PROPERTY(buttonGap, setButtonGap, v.toNumber());
  TAVELO_SCAN_PROPERTY(editable, setEditable, v.toBoolean());
  TAVELO_SCAN_PROPERTY(fontFamily, setFontFamily, v.toString());
  TAVELO_SCAN_PROPERTY(fontColor, setFontColor, v.toUint32());
  TAVELO_SCAN_PROPERTY(fontAlpha, setFontAlpha, v.toNumber());
  TAVELO_SCAN_PROPERTY(fontSize, setFontSize, v.toInt32());
  TAVELO_SCAN_PROPERTY(bold, setBold, v.toBoolean());
  TAVELO_SCAN_PROPERTY(italic, setItalic, v.toBoolean());
#undef TAVELO_SCAN_PROPERTY
#undef TAVELO_U
#undef TAVELO_U2
  // Written out by hand because the handler is a plain Value: null itself means unset, so the
  // getter also serves as the stored value.
  t.add(u"buttonClick", {[](const UIComponent& c) { return scan(c).buttonClick(); },
                         [](UIComponent& c, const Value& v) { scan(c).setButtonClick(v); },
                         [](const UIComponent& c) { return scan(c).buttonClick(); },
                         [](UIComponent& c) { scan(c).setButtonClick(Value::null()); }});
  return t;
}

platform::value::ClassInfo Scan::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Scan>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Scan::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
