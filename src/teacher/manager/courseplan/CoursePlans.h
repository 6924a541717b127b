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

class CoursePlanItem;
class CoursePlanLeft;
class CoursePlansEditBar;

// The manager's week schedule, the middle of the home page: a month week of the signed-in
// user's institution as a column of its seven dates and, beside it, the lessons of the chosen
// date, unpublished first, each group by start time. The top bar chooses the month (a
// year-and-month wheel) and the week (a list of "第N周"), and "复用" copies the week to another
// one. In edit mode the unpublished lessons take a check ring and a bar at the bottom
// (CoursePlansEditBar) publishes or deletes the ticked ones.
//
// The home page builds against refresh(), currentDate, getWeekStr(), createItem and
// setEditable, by class path.
//
// Sizes are pixels; the design sizes are design pixels times Theme::ratio.
class CoursePlans : public framework::component::UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.teacher.manager.courseplan.CoursePlans";

  CoursePlans();
  ~CoursePlans() override;
  std::u16string classPath() const override;
  const framework::component::PropertyAccessors& accessors() const override;

  // The month week shown.
  int32_t currentYear = 0;
  int32_t currentMonth = 0;
  int32_t currentWeek() const { return currentWeek_; }
  // The chosen date, "yyyy-MM-dd".
  const std::u16string& currentDate() const { return currentDate_; }
  bool currentEditable() const { return currentEditable_; }

  // Builds the schedule on the month week that holds today, marks today and loads its
  // lessons.
  void refresh() override;
  void destory() override;

  // "第{N}周【{weekday of currentDate}】".
  std::u16string getWeekStr() const;
  // A row for the lesson (a CoursePlan, or a lesson map), on top or at the bottom; the list is
  // not sorted again.
  void createItem(const Value& cp, bool toFirst = false);
  // Switches edit mode; true when the mode is now the one asked for.
  bool setEditable(bool editable = false);
  // {"datas": the ticked rows' "auid", "uis": those rows}, top first; null when none is ticked.
  Value getSelectedItem() const;

  // The date query: with force, also for the date shown.
  void query(const std::u16string& date, bool force = false);
  // The top bar's tap at x in its own pixels: beyond its width less 120 design pixels it
  // starts the week copy.
  void topClick(double x);
  // The week copy of the week shown.
  void copy();
  // The two choosers of the top bar.
  void chooseMonth();
  void chooseWeek();

  const std::shared_ptr<framework::component::UIComponent>& topBar() const { return top_; }
  const std::shared_ptr<framework::component::Label>& monthLabel() const { return monthLabel_; }
  const std::shared_ptr<framework::component::Label>& weekLabel() const { return weekLabel_; }
  const std::shared_ptr<framework::component::Label>& copyButton() const { return copyButton_; }
  const std::shared_ptr<CoursePlanLeft>& left() const { return left_; }
  const std::shared_ptr<framework::component::VGroup>& list() const { return list_; }
  // The row at a place in the list, top first, or null.
  std::shared_ptr<CoursePlanItem> row(int index) const;
  // The edit mode's bar; null outside edit mode.
  const std::shared_ptr<CoursePlansEditBar>& bottomBar() const { return bottom_; }

 private:
  void build();
  std::vector<std::shared_ptr<CoursePlanItem>> rows() const;
  void showMonth();
  // The week label as "第{N}周", with the chooser's marker or without.
  void showWeek(bool marker);
  // Gives the column the dates of the week shown and chooses its Monday.
  void showWeekDates();
  // Keeps `h` pixels at the bottom of the list and the column clear (the edit mode's bar).
  void insetBottoms(double h);
  void viewDetail(const std::shared_ptr<CoursePlanItem>& row);
  void push(const std::shared_ptr<framework::component::UIComponent>& page);

  int32_t currentWeek_ = 0;
  std::u16string currentDate_;
  bool currentEditable_ = false;
  // Counts the date queries: only the last one's reply fills the list.
  int queries_ = 0;

  std::shared_ptr<framework::component::UIComponent> top_;
  std::shared_ptr<framework::component::Label> monthLabel_;
  std::shared_ptr<framework::component::Label> weekLabel_;
  std::shared_ptr<framework::component::Label> copyButton_;
  std::shared_ptr<CoursePlanLeft> left_;
  std::shared_ptr<framework::component::VGroup> list_;
  std::shared_ptr<CoursePlansEditBar> bottom_;
};

}  // namespace orvo::teacher::manager::courseplan
