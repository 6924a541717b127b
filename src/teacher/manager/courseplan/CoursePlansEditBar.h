#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class CheckBox;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::courseplan {

class CoursePlanItem;
class CoursePlans;

// The bar over the bottom of the week schedule in edit mode: "全选" at the left ticks or
// unticks every editable row, "发布" and "删除" at the right publish or delete the ticked
// lessons after a confirmation. A publish that stores only some of them says "发布失败！" and
// shows those as published; the others stay ticked.
//
// Sizes are pixels; the bar is 90 design pixels high and as wide as the schedule.
class CoursePlansEditBar : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.courseplan.CoursePlansEditBar";
  static constexpr uint32_t kPublishColor = 0xB0D754;
  static constexpr uint32_t kDeleteColor = 0x666666;
  static constexpr double kHeight = 90;

  explicit CoursePlansEditBar(std::weak_ptr<CoursePlans> plans);
  CoursePlansEditBar();
  ~CoursePlansEditBar() override;
  std::u16string classPath() const override;

  // Builds the check box and the buttons for the width set before.
  void refresh() override;
  void destory() override;

  // Whether "全选" is ticked: a new editable row takes this state.
  bool allTicked() const;
  // Unticks "全选" and with it every editable row.
  void untickAll();
  // "发布" and "删除": "未选中数据！" without a ticked row, else the question, then the call.
  void publish();
  void remove();

  const std::shared_ptr<framework::component::CheckBox>& selectAll() const { return selectAll_; }
  const std::shared_ptr<framework::component::Label>& publishButton() const { return publish_; }
  const std::shared_ptr<framework::component::Label>& deleteButton() const { return delete_; }

 private:
  using Rows = std::vector<std::shared_ptr<CoursePlanItem>>;
  void selectAllChanged();
  // The schedule's ticked rows (CoursePlans::getSelectedItem), or null after "未选中数据！".
  Value selection() const;
  void published(const Value& reply, const Rows& ticked);
  void deleted(const Value& reply, const Rows& ticked);

  std::weak_ptr<CoursePlans> plans_;
  std::shared_ptr<framework::component::CheckBox> selectAll_;
  std::shared_ptr<framework::component::Label> publish_;
  std::shared_ptr<framework::component::Label> delete_;
};

}  // namespace orvo::teacher::manager::courseplan
