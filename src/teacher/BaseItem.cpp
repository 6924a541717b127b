/*
 * Draws a list row whose selection is nothing but the visibility of its check mark: getValue reads
 * it, setValue writes it, and a tap writes the opposite through setValue and then reports it. The
 * mark is made once in the constructor and resized and hidden by each refresh, before the base
 * refresh. The property table and the class entry near the end open the same fields and methods to
 * dynamic code by name.
 */
#include "teacher/BaseItem.h"

#include "framework/component/CheckPicture.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "platform/input/MouseEvent.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"

namespace orvo::teacher {

using framework::component::CheckPicture;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Value;

// checkIcon_ is declared after boxSize, so boxSize is already set when the mark is made from it.
// At a ratio of 2 the ring is 60 pixels across and the mark 66.
BaseItem::BaseItem()
    : boxSize(30 * Theme::ratio),
      left(20 * Theme::ratio),
      right(20 * Theme::ratio),
      top(20 * Theme::ratio),
      bottom(20 * Theme::ratio),
      checkIcon_(CheckPicture::make(boxSize + 3 * Theme::ratio)) {
  addChild(checkIcon_);
  // The handler is given by name, so this text must stay equal to the method name registered in
  // classInfo().
  addOrRemoveEvent(platform::input::MouseEvent::CLICK, Value(u"beginClick"), u"begin");
}

BaseItem::~BaseItem() = default;

std::u16string BaseItem::classPath() const { return std::u16string(kClassPath); }

void BaseItem::refresh() {
  // boxSize is a public field and may have changed since the constructor, so the side is worked
  // out again.
  const double side = boxSize + 3 * Theme::ratio;
  checkIcon_->sizeChange(side, side);
  checkIcon_->setVisible(false);
  checkIcon_->refresh();
  checkIcon_->setX(left);
  UIComponent::refresh();
  centreCheck();
}

// Lines the mark's top up with the ring's: at a height of 100 and a boxSize of 30 both start at y
// = 35.
void BaseItem::centreCheck() { checkIcon_->setY(height() / 2 - boxSize / 2); }

void BaseItem::beginClick(const Value&, const Value&) {
  if (!editable) return;
  // A change handler may take the row away.
  const Value keep = selfValue();
  // setValue alone reports nothing, so valueChanged must follow it.
  setValue(Value(!checkIcon_->visible()));
  valueChanged(keep);
}

void BaseItem::setValue(const Value& obj, bool oneLevel) {
  UIComponent::setValue(obj, oneLevel);
  checkIcon_->setVisible(obj.toBoolean());
}

Value BaseItem::getValue(const Value&, bool) const { return Value(checkIcon_->visible()); }

void BaseItem::_drawSkin(uint32_t bgc, double bga, uint32_t bc, double ba) {
  UIComponent::_drawSkin(bgc, bga, bc, ba);
  const double r = Theme::ratio;
  auto& g = graphics();
  if (editable) {
    g.lineStyle(3 * r, kLineColor, 1);
    g.drawCircle(left + boxSize / 2, height() / 2, boxSize / 2);
  } else {
    // Hiding the mark also drops the selection, since getValue() reads nothing else.
    checkIcon_->setVisible(false);
  }
  checkIcon_->refresh();
  // The line fills the row's last design pixel.
  const double y = height() - 0.5 * r;
  // The stroke is centred on y: at a height of 100 and a ratio of 2, y is 99 and the line covers
  // 98 to 100.
  g.lineStyle(1 * r, kLineColor, 1);
  g.moveTo(needRemovePadding ? left : 0, y);
  g.lineTo(needRemovePadding ? width() - right : width(), y);
}

const PropertyAccessors& BaseItem::accessors() const {
  // Built once and shared by all rows; it starts as a copy of the component table, so the base
  // entries stay reachable.
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"editable", FieldAccessor::of(&BaseItem::editable));
    table.add(u"needRemovePadding", FieldAccessor::of(&BaseItem::needRemovePadding));
    table.add(u"boxSize", FieldAccessor::of(&BaseItem::boxSize));
    table.add(u"left", FieldAccessor::of(&BaseItem::left));
    table.add(u"right", FieldAccessor::of(&BaseItem::right));
    table.add(u"top", FieldAccessor::of(&BaseItem::top));
    table.add(u"bottom", FieldAccessor::of(&BaseItem::bottom));
    return table;
  }();
  return t;
}

platform::value::ClassInfo BaseItem::classInfo() {
  using Args = Registration::Args;
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<BaseItem>(); };
  // beginClick is protected; the lambda may call it because it stands inside a member of BaseItem.
  c.methods[u"beginClick"] = Registration::method<BaseItem>(2, [](BaseItem& row, Args a) {
    row.beginClick(Registration::arg(a, 0), Registration::arg(a, 1));
    return Value();
  });
  c.methods[u"layout"] = Registration::method<BaseItem>(0, [](BaseItem& row, Args) {
    row.layout();
    return Value();
  });
  c.methods[u"centreCheck"] = Registration::method<BaseItem>(0, [](BaseItem& row, Args) {
    row.centreCheck();
    return Value();
  });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return BaseItem::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
