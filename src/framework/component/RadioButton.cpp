/*
 * Shows and switches a two-state button built on the text component. The state has no field of its
 * own: it is the check picture's visibility, and setValue() flips the picture and the ring as
 * opposites. layout() lets the text lay itself out, sets the label field's place and width, then
 * calls drawRing(), which reads that width to place both marks. A tap goes through begin_CLICK(),
 * which sets the state first and reports it afterwards.
 */
#include "framework/component/RadioButton.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/ArrayList.h"
#include "framework/component/CheckPicture.h"
#include "framework/component/Image.h"
#include "framework/component/TextProperties.h"
#include "framework/component/UIProperties.h"
#include "framework/system/Theme.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/input/MouseEvent.h"
#include "platform/text/TextField.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

constexpr double kBoxSize = 30;

}  // namespace

RadioButton::RadioButton()
    : ring_(std::make_shared<platform::display::Shape>()),
      picture_(CheckPicture::make(kBoxSize * Theme::ratio)) {
  // Both marks share one place, and setValue() shows one while hiding the other. The picture's
  // size from the constructor is provisional: drawRing() sizes it again to boxSize().
  addChild(ring_);
  addChild(picture_);
}

RadioButton::~RadioButton() = default;

std::u16string RadioButton::classPath() const { return std::u16string(kClassPath); }

double RadioButton::boxSize() const { return boxSize_.value_or(kBoxSize * Theme::ratio); }

void RadioButton::setBoxSize(double s) {
  // NaN returns the box to its default, 30 times the theme ratio, for example 45 at ratio 1.5.
  if (std::isnan(s))
    boxSize_.reset();
  else
    boxSize_ = s;
}

std::u16string RadioButton::label() const { return getText(); }

void RadioButton::setLabel(const Value& label) {
  setText(label.isNullish() ? std::u16string() : label.toString());
}

bool RadioButton::on() const { return picture_->visible(); }

Value RadioButton::getValue(const Value&, bool) const { return Value(on()); }

void RadioButton::setValue(const Value& v, bool) {
  const bool next = CheckPicture::isOn(v);
  if (next == on()) return;
  picture_->setVisible(next);
  ring_->setVisible(!next);
}

double RadioButton::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 0 : Text::backgroundAlpha();
}

void RadioButton::layout() {
  Text::layout();
  TextField& f = *textField();
  const double box = boxSize();
  const bool hasLabel = !f.text().empty();
  // With width 200 and box 30, a label on the right starts at 32 and is 168 wide; one on the left
  // is as wide but starts at 0. max() keeps the width from going negative in a component narrower
  // than the box.
  f.setX(labelDirection() == u"left" ? 0 : box + 2);
  f.setWidth(hasLabel ? std::max(0.0, width() - box - 2) : 0);
  drawRing();
}

void RadioButton::drawRing() {
  const double bs = borderSize();
  const double box = boxSize();
  auto& g = ring_->graphics();
  g.clear();
  const double ringWidth = CheckPicture::drawRing(g, box, bs);
  const TextField& f = *textField();
  // For width 200 and box 30 the ring goes to x 2, or to 169 after a label on the left. The
  // label's width is read here, so it has to be set before this runs.
  const double x = !f.text().empty() ? (labelDirection() == u"left" ? f.width() + 1 : 2)
                                     : (width() - ringWidth) / 2 + 1;
  const double y = (height() - box) / 2;
  ring_->setX(x);
  ring_->setY(y);
  picture_->sizeChange(box, box);
  picture_->moveTo(x, y);
}

void RadioButton::begin_CLICK(const Value& event) {
  auto mouse = event.as<platform::input::MouseEvent>();
  const bool designing = designMode() >= 3;
  // In a designer, a tap that lands on the label field leaves the state alone; one elsewhere on
  // the button toggles it.
  if (designing && mouse && std::dynamic_pointer_cast<TextField>(mouse->target()) == textField())
    return;
  if (!on()) {
    const Value keep = selfValue();
    setValue(Value(true));
    // The state has to be on before the report: RadioButtonGroup::valueChanged() turns the others
    // off only when the reporting button reads as on.
    valueChanged(selfValue());
  } else if (designing) {
    setValue(Value(false));
  }
}

std::shared_ptr<ArrayList> RadioButton::propertyList() const {
  std::shared_ptr<ArrayList> list = Text::propertyList();
  list->addAll(Value(UIProperties::checkBoxAndRadioButton(true, true)));
  return list;
}

const PropertyAccessors& RadioButton::accessors() const {
  static const PropertyAccessors t = buildTable();
  return t;
}

namespace {
RadioButton& button(UIComponent& c) { return static_cast<RadioButton&>(c); }
const RadioButton& button(const UIComponent& c) { return static_cast<const RadioButton&>(c); }
}  // namespace

PropertyAccessors RadioButton::buildTable() {
  PropertyAccessors t = TextProperties::build();
  // An entry holds four functions: the effective value, the setter, the stored value (null while
  // unset) and the reset.
  t.add(u"labelDirection",
        {[](const UIComponent& c) { return Value(button(c).labelDirection()); },
         [](UIComponent& c, const Value& v) {
           button(c).setLabelDirection(v.isNullish() ? std::nullopt
                                                     : std::optional<std::u16string>(v.toString()));
         },
         [](const UIComponent& c) {
           const auto& d = button(c).labelDirection_;
           return d ? Value(*d) : Value::null();
         },
         [](UIComponent& c) { button(c).labelDirection_.reset(); }});
  t.add(u"boxSize",
        {[](const UIComponent& c) { return platform::value::numberValue(button(c).boxSize()); },
         [](UIComponent& c, const Value& v) { button(c).setBoxSize(v.toNumber()); },
         [](const UIComponent& c) {
           const auto& s = button(c).boxSize_;
           return s ? platform::value::numberValue(*s) : Value::null();
         },
         [](UIComponent& c) { button(c).boxSize_.reset(); }});
  t.add(u"label", {[](const UIComponent& c) { return Value(button(c).label()); },
                   [](UIComponent& c, const Value& v) { button(c).setLabel(v); },
                   [](const UIComponent& c) {
                     // The label has no optional behind it, so an empty caption stands for unset,
                     // and the reset writes an empty one.
                     const std::u16string l = button(c).label();
                     return l.empty() ? Value::null() : Value(l);
                   },
                   [](UIComponent& c) { button(c).setLabel(Value::null()); }});
  return t;
}

platform::value::ClassInfo RadioButton::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(Text::kClassPath);
  c.factory = [] { return std::make_shared<RadioButton>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return RadioButton::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
