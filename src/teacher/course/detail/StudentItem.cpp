/*
 * Shows one record as a tile made of two children, a captioned icon and a tick image, and turns a
 * click on it into one of two callbacks. The children are made in the constructor; refresh()
 * copies data and the style fields into them, and layout() places them whenever the tile is
 * refreshed or resized. The tick state lives in ticked_, which a click and setValue() change and
 * getValue() reports. Whether a click flips it depends on setCanSelect().
 */
#include "teacher/course/detail/StudentItem.h"

#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/icon/Icon.h"
#include "framework/system/Theme.h"
#include "platform/input/MouseEvent.h"
#include "teacher/FieldAccessor.h"
#include "teacher/ImageRaidoButton.h"
#include "teacher/Registration.h"

namespace orvo::teacher::course::detail {

using framework::component::Image;
using framework::icon::Icon;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Data with no fields to look up. Anything else, a boolean included, is read through get() in
// refresh().
bool isPlain(const Value& d) { return d.isNullish() || d.isString() || d.isNumber(); }

constexpr double kTickSize = 30;  // design pixels

}  // namespace

StudentItem::StudentItem()
    : fontColor(Theme::fontColor),
      fontSize(Theme::fontSize_small),
      iconUI_(std::make_shared<Icon>()),
      tick_(std::make_shared<Image>()) {
  addChild(iconUI_);
  tick_->setVisible(false);
  addChild(tick_);
  // The handler is given by name, the same text under which classInfo() lists the method, so the
  // two must be renamed together.
  addOrRemoveEvent(platform::input::MouseEvent::CLICK, Value(u"beginClick"), u"begin");
}

StudentItem::~StudentItem() = default;

std::u16string StudentItem::classPath() const { return std::u16string(kClassPath); }

void StudentItem::refresh() {
  const Value& d = data();
  const bool plain = isPlain(d);
  iconUI_->setIcon(plain ? Value::null() : ImageRaidoButton::portrait(d.get(itemIconField)));
  iconUI_->setBackground(true);
  iconUI_->setBackgroundAlpha(0);
  iconUI_->setBorder(false);
  iconUI_->setFontColor(fontColor);
  iconUI_->setFontSize(fontSize);
  iconUI_->setHorizontalAlign(u"center");
  // Plain data has no portrait, so the icon is null and the direction "none", whatever
  // iconDirection says.
  iconUI_->setDirection(plain ? u"none" : iconDirection);
  iconUI_->refresh();
  const Value caption = plain ? d : d.get(itemLabelField);
  iconUI_->setValueWithOutChange(Value(caption.isNullish() ? u"" : caption.toString()));
  tick_->refresh();
  tick_->setValue(Value(ticked_ ? kTicked : kUnticked));
  UIComponent::refresh();
  layout();
}

bool StudentItem::sizeChange(double w, double h) {
  // When the base reports no change, the children keep their places.
  if (!UIComponent::sizeChange(w, h)) return false;
  layout();
  return true;
}

void StudentItem::layout() {
  // At a ratio of 0.5 the tick is 15 wide, so on a tile 100 wide it starts at x 85.
  const double side = kTickSize * Theme::ratio;
  iconUI_->sizeChange(width(), height());
  iconUI_->moveTo(0, 0);
  tick_->sizeChange(side, side);
  tick_->moveTo(width() - side, 0);
}

// Hiding the box leaves ticked_ alone: getValue() still answers true for a ticked tile, and the
// tick is back when the tile becomes selectable again.
void StudentItem::setCanSelect(bool on) {
  canSelect_ = on;
  tick_->setVisible(on);
}

Value StudentItem::getValue(const Value&, bool) const { return Value(ticked_); }

// A boolean is required: the number 1 or the text "true" unticks the tile.
void StudentItem::setValue(const Value& v, bool) {
  ticked_ = v.isBool() && v.asBool();
  tick_->setValue(Value(ticked_ ? kTicked : kUnticked));
}

void StudentItem::beginClick(const Value&, const Value&) {
  // A handler may take the tile away.
  const Value keep = selfValue();
  if (!canSelect_) {
    executeEvent(clickFun);
    return;
  }
  // The flip comes before both reports, so a handler that asks getValue() gets the new state.
  setValue(Value(!ticked_));
  valueChanged(keep);
  executeEvent(clickComplete);
}

const framework::component::PropertyAccessors& StudentItem::accessors() const {
  // Built at the first call and shared by the tiles from then on. It starts from the common
  // component properties and adds the tile's own.
  static const framework::component::PropertyAccessors t = [] {
    auto table = framework::component::ComponentProperties::table();
    table.add(u"clickFun", FieldAccessor::of(&StudentItem::clickFun));
    table.add(u"clickComplete", FieldAccessor::of(&StudentItem::clickComplete));
    table.add(u"itemIconField", FieldAccessor::of(&StudentItem::itemIconField));
    table.add(u"itemLabelField", FieldAccessor::of(&StudentItem::itemLabelField));
    table.add(u"itemValueField", FieldAccessor::of(&StudentItem::itemValueField));
    table.add(u"iconDirection", FieldAccessor::of(&StudentItem::iconDirection));
    table.add(u"fontColor", FieldAccessor::of(&StudentItem::fontColor));
    table.add(u"fontSize", FieldAccessor::of(&StudentItem::fontSize));
    return table;
  }();
  return t;
}

platform::value::ClassInfo StudentItem::classInfo() {
  using Args = Registration::Args;
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<StudentItem>(); };
  c.methods[u"beginClick"] = Registration::method<StudentItem>(2, [](StudentItem& tile, Args a) {
    tile.beginClick(Registration::arg(a, 0), Registration::arg(a, 1));
    return Value();
  });
  c.methods[u"setCanSelect"] = Registration::method<StudentItem>(1, [](StudentItem& tile, Args a) {
    tile.setCanSelect(Registration::arg(a, 0).toBoolean());
    return Value();
  });
  return c;
}

namespace {
// Nothing refers to this object by name; constructing it is what registers the class.
const platform::value::ClassRegistration registration{[] { return StudentItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher::course::detail
