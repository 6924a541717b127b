#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::work {

// One homework of a pupil on the pupil page (`data`, a BabyTask): the name, word-wrapped, the
// day it was given ("yyyy-MM-dd") under it, the state tag at the top right and, once the
// teacher has remarked on it, "老师已批" under the tag; a thin line along the bottom. What a
// tap does is the page's. Set width and data, then refresh().
class WorkItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.work.WorkItem";
  static constexpr std::u16string_view kRemarked = u"老师已批";

  WorkItem();
  ~WorkItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;

  // Whether the task carries the teacher's remark.
  static bool remarked(const Value& task);

  const std::shared_ptr<framework::component::Label>& nameLabel() const { return name_; }
  const std::shared_ptr<framework::component::Label>& stateLabel() const { return state_; }
  const std::shared_ptr<framework::component::Label>& dateLabel() const { return date_; }
  // Null while the task has no remark.
  const std::shared_ptr<framework::component::Label>& remarkMark() const { return mark_; }

 private:
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> state_;
  std::shared_ptr<framework::component::Label> date_;
  std::shared_ptr<framework::component::Label> mark_;
};

}  // namespace orvo::teacher::work
