#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Image;
class Label;
}  // namespace orvo::framework::component

namespace orvo::teacher::course::table {

class WeekItem;

// The header of the course table: the month bar ("yyyy年MM月" of the selected day, with the
// date picker's picture at its right), the strip of the week's seven days from Sunday to
// Saturday marked by the signed-in teacher's published lessons
// (CoursePlan.getCoursesForTeacher), and the line naming the selected day.
//
// Every rebuild of the strip selects the tile of `selectedDate` and runs clickComplete with
// it, as does a tap on a day. A week reply that comes after a newer week was asked for is
// dropped.
class Top : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.table.Top";
  static constexpr double kHeight = 330;  // design pixels

  Top();
  ~Top() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The selected day, a date; now when made.
  Value selectedDate;
  // Run with the chosen WeekItem.
  Value clickComplete = Value::null();

  // The seven days "yyyy-MM-dd", Sunday to Saturday, of the week holding `date`, stepped by
  // calendar days (a daylight-saving change in the week moves none of them).
  static std::vector<std::u16string> weekDates(const Value& date);
  // The selected-day line: "今天，" on today, the date "yyyy年MM月dd日", "，" and the weekday.
  static std::u16string dayLine(const Value& date);

  void refresh() override;
  // Empties the strip, writes the month bar and the line, and asks for the week's marks.
  void refreshData();
  // A tap on the strip at x (the strip's own pixels).
  void stripClick(double x);
  // The date picker, at most one year ahead.
  void openPicker();

  const std::vector<std::u16string>& dates() const { return dates_; }
  std::vector<std::shared_ptr<WeekItem>> items() const;
  const std::shared_ptr<framework::component::Label>& monthLabel() const { return month_; }
  const std::shared_ptr<framework::component::Label>& lineLabel() const { return line_; }
  const std::shared_ptr<framework::component::UIComponent>& strip() const { return strip_; }
  const std::shared_ptr<framework::component::Image>& pickerImage() const { return picker_; }

 private:
  void marksCame(const Value& marks);
  void choose(const std::shared_ptr<WeekItem>& item);

  std::vector<std::u16string> dates_;
  int request_ = 0;
  std::shared_ptr<framework::component::Label> month_;
  std::shared_ptr<framework::component::Image> picker_;
  std::shared_ptr<framework::component::UIComponent> strip_;
  std::shared_ptr<framework::component::Label> line_;
};

}  // namespace orvo::teacher::course::table
