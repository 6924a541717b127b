#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Page.h"

namespace orvo::framework::component {
class PageTop;
}

namespace orvo::teacher::manager::courseplan {

class CoursePlanCopyMiddle;

// "选择周": the copy of a week's lessons to another month week. The schedule sets the source
// week (currentYear, currentMonth, currentWeek), its chosen date and, as `data`, the week's
// lessons as new unpublished lesson maps by weekday character ("日", "一" to "六"); the
// middle part lets the manager choose the target week, rewriting the maps' dates for it, and
// change a lesson before it is copied. "完成" stores all of them in one call and, on success,
// runs copyComplete with the target's year, month and week (the schedule then pops the page).
class CoursePlanCopy : public framework::component::Page {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.courseplan.CoursePlanCopy";

  CoursePlanCopy();
  ~CoursePlanCopy() override;
  std::u16string classPath() const override;
  const framework::component::PropertyAccessors& accessors() const override;

  int32_t currentYear = 0;
  int32_t currentMonth = 0;
  int32_t currentWeek = 0;
  std::u16string currentDate;
  // Run with (year, month, week) of the target after a successful copy.
  Value copyComplete = Value::null();

  void refresh() override;
  void destory() override;

  // "完成": refuses the source week itself, then sends every lesson map of `data`.
  void copy();

  const std::shared_ptr<CoursePlanCopyMiddle>& middle() const { return middle_; }

 private:
  void copied(const Value& reply);

  std::shared_ptr<framework::component::PageTop> top_;
  std::shared_ptr<CoursePlanCopyMiddle> middle_;
};

}  // namespace orvo::teacher::manager::courseplan
