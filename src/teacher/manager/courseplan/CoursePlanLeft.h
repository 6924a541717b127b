#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component/VGroup.h"

namespace orvo::framework {
class ArrayList;
}
namespace orvo::framework::component {
class Label;
}

namespace orvo::teacher::manager::courseplan {

// The column of the seven dates of a month week, Monday first, beside a lesson list: one cell
// per date (the year, "MM/dd" and the weekday "【周一】" by the cell's place), one of them
// marked (its date in the system colour, an orange bar down its right edge). Choosing a date,
// by a tap or setValue, marks it alone and hands it to clickComplete.
//
// Each cell is a Label holding its date as data and its place ("0" to "6") as valueField.
// Sizes are pixels; itemHeight is 150 design pixels of the theme when the column is made.
class CoursePlanLeft : public framework::component::VGroup {
 public:
  static constexpr std::u16string_view kClassPath =
      u"orvo.teacher.manager.courseplan.CoursePlanLeft";
  static constexpr uint32_t kBarColor = 0xFEC01B;
  static constexpr uint32_t kGrey = 0x999999;

  // Opaque white, scrolling vertically without a scroll bar; currentDate is today.
  CoursePlanLeft();
  ~CoursePlanLeft() override;
  std::u16string classPath() const override;

  // The dates shown, "yyyy-MM-dd" (the callers give the seven of a month week).
  std::shared_ptr<framework::ArrayList> dates;
  // Run with the chosen date's text.
  Value clickComplete = Value::null();
  // The marked date.
  std::u16string currentDate;
  double itemHeight;

  // Rebuilds the cells from dates, marking the one of currentDate (none when it is not
  // among them); chooses nothing.
  void refresh() override;
  // Marks the cell holding `date` alone and makes it currentDate; runs clickComplete only
  // when a cell holds it. Ignored without cells or for a null or empty date.
  void setValue(const Value& date, bool oneLevel = true) override;
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  void destory() override;

  // "第{week}周【{weekday of date}】", the weekday as "周日" to "周六"; what the schedule and the
  // week copy hand the lesson editor.
  static std::u16string weekStr(int32_t week, const std::u16string& date);
  // Year and month of a month wheel's "yyyy年MM月..." text, read by position; false for a
  // text too short to hold them.
  static bool readYearMonth(const std::u16string& chosen, int32_t& year, int32_t& month);

  // The x of a tap (its touch or mouse event) in the pixels of the component `ui`; NaN when
  // either is no such thing. The bars of the schedule and the week copy tell their zones
  // apart by it.
  static double tapX(const Value& ui, const Value& event);

  // The cell at a place, or null; the place of the marked cell, -1 for none.
  std::shared_ptr<framework::component::Label> cell(int index) const;
  int markedIndex() const;

 private:
  void choose(int index);
  void mark(const std::u16string& date);
  void show(int index, bool marked);

  std::vector<std::shared_ptr<framework::component::Label>> cells_;
  std::vector<std::shared_ptr<framework::component::UIComponent>> bars_;
};

}  // namespace orvo::teacher::manager::courseplan
