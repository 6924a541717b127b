#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {
class Label;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::teacher::manager::courseplan {

class CoursePlanLeft;

// The middle of the week copy: the month bar (the month, with arrows to the months before and
// after), a strip of week chips "第N周", and the week's date column beside the lessons of the
// chosen date as they would be copied. It starts on the values the page gives it and changes
// its own currentYear, currentMonth, currentWeek (the target) and currentDate; each week it
// shows rewrites the dates of the lesson maps in `data` in place (the same weekday, the times
// of day kept), so `data` always holds the lessons as they would be copied there.
//
// Sizes are pixels; design sizes are design pixels times Theme::ratio.
class CoursePlanCopyMiddle : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.courseplan.CoursePlanCopyMiddle";
  static constexpr uint32_t kBackground = 0xF8F9F8;
  static constexpr uint32_t kChipText = 0x12536B;
  static constexpr uint32_t kLineColor = 0xD4D4D4;

  CoursePlanCopyMiddle();
  ~CoursePlanCopyMiddle() override;
  std::u16string classPath() const override;

  int32_t currentYear = 0;
  int32_t currentMonth = 0;
  int32_t currentWeek = 0;
  std::u16string currentDate;

  // Builds the parts; the column marks currentDate, whose lessons are listed.
  void refresh() override;
  void destory() override;

  // A row for a lesson map, on top or at the bottom.
  void createItem(const Value& map, bool toFirst = false);
  // "第{N}周【{weekday of currentDate}】".
  std::u16string getWeekStr() const;

  // A tap on the month bar at x in its pixels: the left arrow's zone goes a month back, the
  // right arrow's a month on; in any case week 1 of the month shown is shown.
  void preOrNext(double x);
  // A tap on the week strip at x in its pixels: the chip there is chosen, if any.
  void chooseWeek(double x);
  // The month wheel of the month label.
  void chooseMonth();
  // Shows the week again: the column gets its dates, the maps are dated for it and its
  // Monday is chosen.
  void refreshLeftUI();
  // Lists the lessons of the date's weekday.
  void listDate(const std::u16string& date);

  const std::shared_ptr<framework::component::Label>& monthLabel() const { return monthLabel_; }
  const std::shared_ptr<framework::component::UIComponent>& monthBar() const { return monthBar_; }
  const std::shared_ptr<framework::component::UIComponent>& weekStrip() const { return strip_; }
  const std::vector<std::shared_ptr<framework::component::Label>>& chips() const { return chips_; }
  const std::shared_ptr<CoursePlanLeft>& left() const { return left_; }
  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }

 private:
  void build();
  void showMonth();
  // Rebuilds the chips of the month shown, the current week's filled.
  void createWeeks();
  void markChip(int index);
  // Dates every map of `data` for the week shown.
  void redate();
  double chipPitch() const;
  // Month m of year y plus `months`.
  void moveMonths(int months);

  std::shared_ptr<framework::component::UIComponent> monthBar_;
  std::shared_ptr<framework::component::Label> monthLabel_;
  std::shared_ptr<framework::component::UIComponent> strip_;
  std::vector<std::shared_ptr<framework::component::Label>> chips_;
  std::shared_ptr<CoursePlanLeft> left_;
  std::shared_ptr<framework::component::VGroup> list_;
};

}  // namespace orvo::teacher::manager::courseplan
