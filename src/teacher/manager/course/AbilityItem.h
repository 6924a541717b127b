#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class CheckBoxGroup;
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::course {

// One group of an ability list: a heading row with the group's name and an arrow, and below
// it, while open, the group's abilities as round check boxes, two a line. A tap on the
// heading opens or closes the group (closed at first) and has the enclosing list stack its
// groups again; ticks stay while it is closed. Its value is the ticked abilities' auids
// joined by ",", null when none is ticked.
class AbilityItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.course.AbilityItem";

  AbilityItem();
  ~AbilityItem() override;
  std::u16string classPath() const override;

  std::u16string label;
  std::shared_ptr<framework::ArrayList> dataProvider;
  std::u16string itemLabelField = u"name";
  std::u16string itemValueField = u"auid";
  int32_t hGridNum = 2;
  bool bottomLine = true;
  std::u16string shape = u"circle";
  // The heading's left inset, in pixels.
  double left;

  void refresh() override;
  void destory() override;
  // Opens a closed group, closes an open one.
  void imgClick();
  bool opened() const { return opened_; }
  void setValue(const Value& value, bool oneLevel = true) override;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Places heading, arrow and boxes and takes the height they need.
  void layout();

  const std::shared_ptr<framework::component::CheckBoxGroup>& group() const { return group_; }
  const std::shared_ptr<framework::component::UIComponent>& heading() const { return heading_; }

 protected:
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;

 private:
  std::shared_ptr<framework::component::UIComponent> heading_;
  std::shared_ptr<framework::component::Label> title_;
  std::shared_ptr<framework::component::Image> arrow_;
  std::shared_ptr<framework::component::CheckBoxGroup> group_;
  bool opened_ = false;
};

}  // namespace orvo::teacher::manager::course
