/*
 * Shows a value as text with an arrow picture after it. The given value stays in v_ and the label
 * is only handed it to show, so getValue() answers what was set and not the label's text. The
 * colour and margin fields reach the label only in refresh(), which ends in layout().
 */
#include "teacher/MoreLabel.h"

#include "framework/component/ComponentProperties.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/system/Theme.h"
#include "teacher/FieldAccessor.h"
#include "teacher/Registration.h"

namespace orvo::teacher {

using framework::component::Image;
using framework::component::Label;
using framework::component::PropertyAccessors;
using framework::system::Theme;
using platform::value::Value;

namespace {
// The arrow's size in design pixels.
constexpr double kArrowWidth = 36;
constexpr double kArrowHeight = 24;
}  // namespace

MoreLabel::MoreLabel()
    : fontColor(Theme::fontColor),
      rightMargin(20 * Theme::ratio),
      moreImg_(std::make_shared<Image>()),
      lab_(std::make_shared<Label>()) {
  moreImg_->setWidth(kArrowWidth * Theme::ratio);
  moreImg_->setHeight(kArrowHeight * Theme::ratio);
  moreImg_->refresh();
  moreImg_->setValue(Value(kArrowPath));
  addChild(moreImg_);
  lab_->setHorizontalAlign(u"right");
}

MoreLabel::~MoreLabel() = default;

std::u16string MoreLabel::classPath() const { return std::u16string(kClassPath); }

void MoreLabel::refresh() {
  lab_->setRightMargin(rightMargin);
  lab_->setFontColor(fontColor);
  lab_->refresh();
  // Handed over again after the label's refresh, with no report, since showing a value is not a
  // change of it.
  lab_->setValueWithOutChange(v_);
  // Later refreshes find the parent set and do not add the label twice.
  if (!lab_->parent()) addChild(lab_);
  UIComponent::refresh();
  layout();
}

void MoreLabel::setValue(const Value& obj, bool) {
  v_ = obj;
  lab_->setValueWithOutChange(obj);
}

Value MoreLabel::getValue(const Value&, bool) const { return v_; }

void MoreLabel::layout() {
  // The arrow goes first because its x is the label's width. At ratio 1 and a size of 400 by 90
  // the arrow stands at x 364, y 33, and the label is 364 wide, its text ending at 344 with a
  // margin of 20.
  moreImg_->moveTo(width() - moreImg_->width(), (height() - moreImg_->height()) / 2);
  lab_->sizeChange(moreImg_->x(), height());
  lab_->moveTo(0, 0);
}

const PropertyAccessors& MoreLabel::accessors() const {
  static const PropertyAccessors t = [] {
    PropertyAccessors table = framework::component::ComponentProperties::table();
    table.add(u"fontColor", FieldAccessor::of(&MoreLabel::fontColor));
    table.add(u"rightMargin", FieldAccessor::of(&MoreLabel::rightMargin));
    return table;
  }();
  return t;
}

platform::value::ClassInfo MoreLabel::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<MoreLabel>(); };
  c.methods[u"layout"] =
      Registration::method<MoreLabel>(0, [](MoreLabel& more, Registration::Args) {
        more.layout();
        return Value();
      });
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return MoreLabel::classInfo(); }};
}  // namespace

}  // namespace orvo::teacher
