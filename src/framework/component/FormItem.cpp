/*
 * Builds and lays out one form row from up to three parts: a label, a value component and a right
 * component. refresh() discards the old parts, makes new ones from the stored fields and ends in
 * layout(), which sizes them and is also run by a size change that took effect. Value calls are
 * passed on to the value component, so before the first refresh and after the teardown the row
 * answers as an empty one. The property table at the end exposes the same fields by name; writing
 * one shows only once the row is built or laid out again.
 */
#include "framework/component/FormItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "framework/ArrayList.h"
#include "framework/component/ComponentPart.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::value::Value;
using system::Theme;

namespace {

// Design pixels: the row as made, the default label width and the room left of the right
// component.
constexpr double kRowWidth = 720;
constexpr double kRowHeight = 115;
constexpr double kLabelWidth = 200;
constexpr double kRightGap = 20;

// A radius that is NaN, infinite or negative counts as 0, a square corner.
double radius(const Value& v) {
  const double r = v.toNumber();
  return std::isfinite(r) && r > 0 ? r : 0;
}

// Top-left, top-right, bottom-left and bottom-right radii of a cornerRadius value: one
// number for all, or a list whose missing entries count as 0.
std::array<double, 4> cornerRadii(const Value& r) {
  // A plain array is tried first, then the array behind an ArrayList. Another object gives square
  // corners instead of being converted to a number.
  std::shared_ptr<platform::value::Array> list = r.asArray();
  if (!list) {
    if (auto l = r.as<ArrayList>()) list = l->source();
  }
  if (!list && r.isInstance()) return {0, 0, 0, 0};
  if (!list) {
    const double all = radius(r);
    return {all, all, all, all};
  }
  std::array<double, 4> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = radius(list->at(i));
  return out;
}

// Whether the part field holds this very component (an instance given by the screen).
bool givenAsInstance(const Value& part, const UIComponent* c) {
  // The null test matters: a part that holds no component yields null too and would otherwise
  // match a null c.
  return c && part.as<UIComponent>().get() == c;
}

}  // namespace

// The theme is read once, here. A row made before a theme change keeps the old sizes, colours and
// font.
FormItem::FormItem()
    : labelWidth_(kLabelWidth * Theme::ratio),
      fontSize_(Theme::fontSize_big),
      fontColor_(Theme::fontColor),
      fontFamily_(Theme::fontFamily),
      labelCornerRadius_(Theme::cornerRadius) {
  setWidth(kRowWidth * Theme::ratio);
  setHeight(kRowHeight * Theme::ratio);
  setBorderColor(Theme::borderColor);
}

FormItem::~FormItem() = default;

std::u16string FormItem::classPath() const { return std::u16string(kClassPath); }

void FormItem::setLabelBackgroundAlpha(std::optional<double> a) {
  // NaN is stored as unset, so that buildLabel leaves the label's own alpha alone.
  if (a && std::isnan(*a)) a.reset();
  labelBackgroundAlpha_ = a;
}

// --- Value, by the value component ---

bool FormItem::validate(bool showtip) {
  // A row without a value component passes, so it doesn't stop the validation of the form around
  // it.
  return componentUI_ ? componentUI_->validate(showtip) : true;
}

void FormItem::setValue(const Value& v, bool) {
  if (componentUI_) componentUI_->setValue(v);
}

Value FormItem::getValue(const Value&, bool) const {
  return componentUI_ ? componentUI_->getValue() : Value::null();
}

Value FormItem::getValidateValue() const {
  return componentUI_ ? componentUI_->getValidateValue() : Value::null();
}

// --- Life cycle ---

void FormItem::takeChildrenOut() {
  // Going from last to first keeps the indices still to visit valid after a removal.
  for (int i = numChildren() - 1; i >= 0; --i) {
    // Tearing a child down may take further children out, so the index is checked against the
    // current count.
    if (i >= numChildren()) continue;
    auto child = std::dynamic_pointer_cast<UIComponent>(getChildAt(i));
    if (!child) continue;
    removeChildAt(i);
    // A component the screen gave as an instance comes back in the rebuilt row; tearing it
    // down would drop the handlers its constructor installed.
    if (givenAsInstance(component_, child.get()) || givenAsInstance(rightComponent_, child.get()))
      continue;
    child->destory();
  }
}

// The old parts are forgotten first, so that a layout() run while the children are taken out or
// the base refreshes finds none of them. The value component is only made here: layout() adds it,
// after giving it size and position, and so its first refresh sees its final size.
void FormItem::refresh() {
  componentUI_.reset();
  rightComponentUI_.reset();
  labelUI_.reset();
  takeChildrenOut();
  UIComponent::refresh();
  componentUI_ = ComponentPart::make(component_, u"FormItem.component");
  if (componentUI_) componentUI_->setValueField(label_);
  rightComponentUI_ = ComponentPart::make(rightComponent_, u"FormItem.rightComponent");
  if (rightComponentUI_) {
    // Added and refreshed before layout(), which reads this component's own width and height to
    // place it and to work out the room left for the value component.
    addChild(rightComponentUI_);
    rightComponentUI_->refresh();
  }
  if (label_) buildLabel();
  layout();
}

void FormItem::buildLabel() {
  labelUI_ = std::make_shared<Label>();
  Label& l = *labelUI_;
  l.setIsHtmlText(isHtmlText_);
  l.setBold(bold_);
  l.setLeftMargin(leftMargin_);
  l.setRightMargin(rightMargin_);
  l.setVerticalAlign(verticalAlign_);
  l.setFontSize(fontSize_);
  l.setFontColor(fontColor_);
  l.setFontFamily(fontFamily_);
  l.setHorizontalAlign(horizontalAlign_);
  l.setBackground(labelBackground_);
  l.setBackgroundColor(labelBackgroundColor_);
  if (labelBackgroundAlpha_) l.setBackgroundAlpha(*labelBackgroundAlpha_);
  l.setCornerRadius(Value(labelCornerRadius_));
  l.setBorder(labelBorder_);
  l.setWidth(labelWidth_);
  // A provisional height; layout() replaces it with the inner height, less insets, border and 1.
  l.setHeight(height());
  addChild(labelUI_);
  l.refresh();
  // The caption is no value of the form: setting it reports no change.
  l.setValueWithOutChange(Value(needColon_ ? *label_ + u"：" : *label_));
}

// Works from both edges inwards. Example with ratio 1, no insets and a border size of 1: a row of
// 720 by 115 has an inner height of 113. A label of 200 puts x at 200; a right component 40 wide
// stands at 680 and makes R 60. The value component gets 720 - 200 - 60 = 460 and ends at 660, 20
// short of the right component.
void FormItem::layout() {
  const double H = height() - top_ - bottom_ - borderSize() - 1;
  double x = left_;
  if (labelUI_) {
    // For width 0 the text is measured, so the label must already have its caption; refresh()
    // therefore builds the label before it calls layout().
    labelUI_->sizeChange(labelWidth_ == 0 ? labelUI_->textWidth() : labelWidth_, H);
    labelUI_->moveTo(left_, top_);
    x += labelUI_->width();
  }
  double R = right_;
  if (rightComponentUI_) {
    UIComponent& rc = *rightComponentUI_;
    // Centred between the top and bottom insets: a component 35 high in a row of 115 without
    // insets gets y = 40.
    rc.moveTo(width() - rc.width() - right_, top_ + (height() - top_ - bottom_ - rc.height()) / 2);
    R += rc.width() + kRightGap * Theme::ratio;
  }
  if (componentUI_) {
    // Held: its first refresh runs screen code.
    const std::shared_ptr<UIComponent> c = componentUI_;
    c->sizeChange(width() - x - R, H);
    c->moveTo(x, top_);
    // Only a component without a parent is added and refreshed, so later size changes move and
    // resize it without refreshing it from here again.
    if (!c->parent()) {
      addChild(c);
      if (componentNeedRefresh_) c->refresh();
    }
  }
}

bool FormItem::sizeChange(double w, double h) {
  // An unchanged size ends here, which spares the parts a needless layout.
  if (!UIComponent::sizeChange(w, h)) return false;
  layout();
  return true;
}

void FormItem::destory() {
  // Once the parts are dropped, getValue() answers null, validate() answers true and layout() has
  // nothing to place.
  UIComponent::destory();
  componentUI_.reset();
  rightComponentUI_.reset();
  labelUI_.reset();
}

void FormItem::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  auto& g = graphics();
  g.clear();
  if (background() || border()) {
    double w = borderSize();
    // Without a border, or with a bottom line, the outline is 1 thick and takes the fill's colour
    // and alpha, so it doesn't stand out as a frame.
    if (!border() || bottomLine_) {
      w = 1;
      lc = fc;
      la = fa;
    }
    if (background()) g.beginFill(fc, fa);
    platform::display::LineStyle style;
    style.thickness = w;
    style.color = lc;
    style.alpha = la;
    style.caps = platform::display::CapsStyle::Round;
    style.joints = platform::display::JointStyle::Round;
    g.lineStyle(style);
    // Moves the rectangle inwards by half the line, rounded down: thickness 3 starts it at 1 and
    // makes it 3 narrower and lower, thickness 1 starts it at 0. A row smaller than its line gets
    // size 0, not a negative one.
    const double o = std::floor(w / 2);
    const auto r = cornerRadii(cornerRadius());
    g.drawRoundRectComplex(o, o, std::max(0.0, width() - w), std::max(0.0, height() - w), r[0],
                           r[1], r[2], r[3]);
    g.endFill();
  }
  if (bottomLine_) {
    const double b = borderSize();
    // The line lies above the bottom inset: height 115, bottom 10 and border size 1 give y = 104.
    const double y = height() - bottom_ - b;
    g.lineStyle(b, borderColor(), borderAlpha());
    g.moveTo(left_, y);
    g.lineTo(width() + b - right_, y);
  }
  if (designMode() == 2 || designMode() == 3) setDesignModeFilters();
}

// --- Properties and class ---

const PropertyAccessors& FormItem::accessors() const {
  // Built at the first call and shared by all rows. It starts as a copy of the base component's
  // table, so the inherited properties stay reachable beside the row's own.
  static const PropertyAccessors t = [] {
    using Accessor = PropertyAccessors::Accessor;
    PropertyAccessors table = ComponentProperties::table();
    // The casts are unchecked: these accessors may only be given a FormItem.
    auto row = [](const UIComponent& c) -> const FormItem& {
      return static_cast<const FormItem&>(c);
    };
    auto edit = [](UIComponent& c) -> FormItem& { return static_cast<FormItem&>(c); };
    // A field by member pointer: read as a value, written converted; setDefault puts back the
    // value a new row has.
    auto add = [&](std::u16string name, auto member, auto toValue, auto fromValue) {
      auto get = [=](const UIComponent& c) { return toValue(row(c).*member); };
      table.add(
          std::move(name),
          Accessor{get, [=](UIComponent& c, const Value& v) { edit(c).*member = fromValue(v); },
                   get,
                   [=](UIComponent& c) {
                     // A whole new row is made to read one default, so theme-based fields get the
                     // theme's present value, not the one from when this row was made.
                     const FormItem fresh;
                     edit(c).*member = fresh.*member;
                   }});
    };
    auto num = [](double d) { return platform::value::numberValue(d); };
    auto toNum = [](const Value& v) { return v.toNumber(); };
    auto flag = [](bool b) { return Value(b); };
    auto toFlag = [](const Value& v) { return v.toBoolean(); };
    auto text = [](const std::u16string& s) { return Value(s); };
    auto toText = [](const Value& v) { return v.toString(); };
    auto colour = [](uint32_t u) { return platform::value::numberValue(u); };
    auto toColour = [](const Value& v) { return v.toUint32(); };
    auto part = [](const Value& v) { return v; };
    // Undefined is stored as null, so an unset part has one form only.
    auto toPart = [](const Value& v) { return v.isUndefined() ? Value::null() : v; };
    auto optText = [](const std::optional<std::u16string>& s) {
      return s ? Value(*s) : Value::null();
    };
    auto toOptText = [](const Value& v) {
      // Only null and undefined remove the label. An empty text still counts as one, and with
      // needColon on the row shows the colon alone.
      return v.isNullish() ? std::nullopt : std::optional<std::u16string>(v.toString());
    };
    auto optNum = [](const std::optional<double>& d) {
      return d ? platform::value::numberValue(*d) : Value::null();
    };
    auto toOptNum = [](const Value& v) {
      const double d = v.toNumber();
      // Null, undefined and anything that converts to NaN clear the value. The test is needed here
      // because the table writes the field directly, past setLabelBackgroundAlpha.
      return v.isNullish() || std::isnan(d) ? std::nullopt : std::optional<double>(d);
    };
    add(u"label", &FormItem::label_, optText, toOptText);
    add(u"needColon", &FormItem::needColon_, flag, toFlag);
    add(u"labelWidth", &FormItem::labelWidth_, num, toNum);
    add(u"horizontalAlign", &FormItem::horizontalAlign_, text, toText);
    add(u"verticalAlign", &FormItem::verticalAlign_, text, toText);
    add(u"leftMargin", &FormItem::leftMargin_, num, toNum);
    add(u"rightMargin", &FormItem::rightMargin_, num, toNum);
    add(
        u"fontSize", &FormItem::fontSize_, [](int32_t i) { return Value(i); },
        [](const Value& v) { return v.toInt32(); });
    add(u"fontColor", &FormItem::fontColor_, colour, toColour);
    add(u"fontFamily", &FormItem::fontFamily_, text, toText);
    add(u"bold", &FormItem::bold_, flag, toFlag);
    add(u"isHtmlText", &FormItem::isHtmlText_, flag, toFlag);
    add(u"labelBackground", &FormItem::labelBackground_, flag, toFlag);
    add(u"labelBackgroundColor", &FormItem::labelBackgroundColor_, colour, toColour);
    add(u"labelBackgroundAlpha", &FormItem::labelBackgroundAlpha_, optNum, toOptNum);
    add(u"labelBorder", &FormItem::labelBorder_, flag, toFlag);
    add(u"labelCornerRadius", &FormItem::labelCornerRadius_, num, toNum);
    add(u"left", &FormItem::left_, num, toNum);
    add(u"right", &FormItem::right_, num, toNum);
    add(u"top", &FormItem::top_, num, toNum);
    add(u"bottom", &FormItem::bottom_, num, toNum);
    add(u"component", &FormItem::component_, part, toPart);
    add(u"rightComponent", &FormItem::rightComponent_, part, toPart);
    add(u"componentNeedRefresh", &FormItem::componentNeedRefresh_, flag, toFlag);
    add(u"bottomLine", &FormItem::bottomLine_, flag, toFlag);
    return table;
  }();
  return t;
}

platform::value::ClassInfo FormItem::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<FormItem>(); };
  // Lets layout be called by name on an instance; one that is not a FormItem is left untouched.
  c.methods[u"layout"] = {0, [](platform::value::Instance& self, std::span<const Value>) {
                            if (auto* row = dynamic_cast<FormItem*>(&self)) row->layout();
                            return Value();
                          }};
  return c;
}

namespace {
// Runs during static initialization, so the row can be made from its class path without any
// explicit set-up call.
const platform::value::ClassRegistration registration{[] { return FormItem::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
