#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::course::table {

// One lesson of the course table, built from `data` (the lesson's CoursePlan) at its refresh:
// at the left the time column, a badge with the start "HH:mm" on the state's colour pointing
// at the card and the state below it, on the time line; at the right the card with the
// institution's logo, the course title, the institution's name with the count of pupils, and
// the place (the default place setting when the institution has no address). As high as its
// card.
class CourseItem : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.course.table.CourseItem";
  static constexpr uint32_t kOrange = 0xFF9933;
  static constexpr uint32_t kGreen = 0x5CB85C;
  static constexpr double kTimeWidth = 150;  // design pixels

  CourseItem();
  ~CourseItem() override;
  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Paints the time column's background (the day's first row).
  bool leftBackground = false;

  void refresh() override;

  // The count after the institution's name: a finished lesson with pupils not recorded
  // shows how many ("3人未录"), one with all recorded nothing; any other lesson how many are
  // signed up ("12人上课").
  static std::u16string countText(const Value& lesson);

  const std::shared_ptr<framework::component::Label>& badge() const { return badge_; }
  const std::shared_ptr<framework::component::Label>& nameLine() const { return name_; }
  const std::shared_ptr<framework::component::Label>& placeLine() const { return place_; }

 private:
  std::shared_ptr<framework::component::Label> badge_;
  std::shared_ptr<framework::component::Label> name_;
  std::shared_ptr<framework::component::Label> place_;
};

}  // namespace orvo::teacher::course::table
