#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::course::table {

// One day of the course table's week strip, built from `data` (a DayCourseMark {time
// "yyyy-MM-dd", hasCourse}) at its refresh: the weekday character above the day of the
// month, and below it "•有课" for a day with lessons, in colour from today on and grey
// before. Selected, the weekday is underlined and the day is shaded in the system colour.
// Highlighted while touched.
class WeekItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.table.WeekItem";
  static constexpr uint32_t kOrange = 0xFF9933;
  static constexpr uint32_t kGrey = 0x999999;

  WeekItem();
  ~WeekItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  void refresh() override;
  void setSelected(bool on);
  bool selected() const { return selected_; }

  // The day's texts as HTML for the mark and whether it is today or later (`today` as
  // "yyyy-MM-dd", compared as text).
  static std::u16string dayText(const Value& mark, std::u16string_view today);

  std::shared_ptr<framework::component::Label> weekLabel;
  std::shared_ptr<framework::component::Label> dateLabel;

 private:
  bool selected_ = false;
  std::shared_ptr<framework::component::UIComponent> underline_;
};

}  // namespace orvo::teacher::course::table
