/*
 * Shows a heading that folds and unfolds a group of choices below it. refresh makes the parts
 * once, then sizes and fills them from fields such as label and dataProvider. A tap flips opened_,
 * layout works out the new height from it, and a parent AbilityItems then lays out its rows again.
 * The chosen value is held by the group alone, so a first refresh must come before setValue can
 * take effect.
 */
#include "teacher/manager/course/AbilityItem.h"

#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/CheckBoxGroup.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "teacher/manager/course/AbilityItems.h"

namespace orvo::teacher::manager::course {

using framework::component::CheckBoxGroup;
using framework::component::Image;
using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Value;

namespace {
constexpr uint32_t kLineColor = 0xE9E8E8;
}  // namespace

// The indent, 80 design pixels by default, is shared by the title, the group and the line between
// them.
AbilityItem::AbilityItem() : left(80 * Theme::ratio) {
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
}

AbilityItem::~AbilityItem() = default;

std::u16string AbilityItem::classPath() const { return std::u16string(kClassPath); }

void AbilityItem::refresh() {
  const double r = Theme::ratio;
  if (!heading_) {
    const std::weak_ptr<AbilityItem> weak =
        std::dynamic_pointer_cast<AbilityItem>(shared_from_this());
    heading_ = std::make_shared<UIComponent>();
    heading_->setBackgroundAlpha(0);
    heading_->setClick(Value(platform::value::makeFunction([weak] {
      if (auto self = weak.lock()) self->imgClick();
    })));
    title_ = std::make_shared<Label>();
    title_->setLeftMargin(0);
    heading_->addChild(title_);
    arrow_ = std::make_shared<Image>();
    arrow_->setWidth(34 * r);
    arrow_->setHeight(34 * r);
    heading_->addChild(arrow_);
    addChild(heading_);
    group_ = std::make_shared<CheckBoxGroup>();
    // The shape and the two item fields are passed on only when the parts are made; a later change
    // shows after destory and another refresh.
    group_->setShapeType(shape);
    group_->setItemLabelField(itemLabelField);
    group_->setItemValueField(itemValueField);
    group_->setMultiline(true);
    group_->setWordWrap(true);
    group_->setVisible(false);
    addChild(group_);
  }
  heading_->sizeChange(width(), 90 * r);
  heading_->refresh();
  title_->sizeChange(width() - left - 80 * r, 90 * r);
  title_->moveTo(left, 0);
  title_->refresh();
  title_->setValue(Value(label));
  arrow_->refresh();
  arrow_->setValue(Value(u"images/more.png"));
  group_->setWidth(width() - left - 20 * r);
  group_->setOrientation(u"horizontal");
  group_->setGridHGap(0);
  // Rounded down so that the cells of one line fit: a display area of 500 with hGridNum 3 gives
  // cells of 166, together 498. The lower bound of 1 rules out a division by zero.
  group_->setGridWidth(std::floor(group_->displayAreaWidth() / std::max(1, hGridNum)));
  group_->setGridHeight(70 * r);
  group_->setBottomLine(false);
  group_->refresh();
  // Without a provider the group gets an empty list instead of a null pointer.
  group_->setDataProvider(dataProvider ? dataProvider : framework::ArrayList::make());
  // Has to come before layout, which adds the group's height to the item's when it is open.
  group_->toRealHealHeight();
  layout();
  UIComponent::refresh();
}

void AbilityItem::destory() {
  UIComponent::destory();
  heading_.reset();
  title_.reset();
  arrow_.reset();
  group_.reset();
}

void AbilityItem::layout() {
  if (!heading_) return;
  const double r = Theme::ratio;
  heading_->moveTo(0, 0);
  arrow_->moveTo(width() - 20 * r - arrow_->width(), (heading_->height() - arrow_->height()) / 2);
  group_->moveTo(left, heading_->height() + 1);
  group_->setVisible(opened_);
  // With a heading of 90 and a group of 140 the item is 90 when closed and 90 + 1 + 140 = 231 when
  // open; the 1 leaves room for the dividing line.
  const double h = heading_->height() + (opened_ ? 1 + group_->height() : 0);
  if (h != height()) sizeChange(width(), h);
}

void AbilityItem::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  UIComponent::_drawSkin(fc, fa, lc, la);
  if (!heading_) return;
  auto& g = graphics();
  const double r = Theme::ratio;
  g.lineStyle(1 * r, kLineColor, 1);
  if (opened_) {
    // Half a pixel down is the middle of the gap that layout leaves between heading and group.
    g.moveTo(left, heading_->height() + 0.5);
    g.lineTo(width(), heading_->height() + 0.5);
  }
  if (bottomLine) {
    // Raised by half its thickness, so the whole line falls inside the item.
    g.moveTo(0, height() - 0.5 * r);
    g.lineTo(width(), height() - 0.5 * r);
  }
}

void AbilityItem::imgClick() {
  opened_ = !opened_;
  // layout goes first because the skin is drawn with the new height, and the list comes last
  // because it places its rows by that height.
  layout();
  drawSkin();
  if (auto list = std::dynamic_pointer_cast<AbilityItems>(getParent())) list->layout();
}

void AbilityItem::setValue(const Value& value, bool) {
  // Null is passed on as an empty text, matching getValue, which turns an empty text back into
  // null.
  if (group_) group_->setValue(value.isNullish() ? Value(u"") : value);
}

Value AbilityItem::getValue(const Value&, bool) const {
  // Null stands both for parts not yet made and for nothing chosen.
  if (!group_) return Value::null();
  const Value v = group_->getValue();
  return v.isNullish() || v.toString().empty() ? Value::null() : v;
}

namespace {

// Built during static initialization, which makes the class known by its path together with a
// factory that takes no arguments.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(AbilityItem::kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<AbilityItem>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::course
