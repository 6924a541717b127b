#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

class ChooserItem;

// A year, a year and month, or a whole date picked on one to three wheels side by side. The
// rows are texts: "2026年" for every year of the range, "01月" to "12月", and always 31 days
// "01日" to "31日". The picker has no buttons: each time a wheel comes to rest on another row
// it corrects the choice (the day within the month's length, then the date within the
// maximum and the minimum) and raises change once, after every wheel is set. Callers read
// selectedDate and parse it with DateUtil::unformatDate and the level's pattern.
//
// Not a complex component: its value is null and setting one does nothing; the choice lives
// in the wheels. Dates are Date values read through their local-time fields; anything else
// counts as no date.
class DateChoser : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.DateChoser";
  // Most years the year wheel is given; a wider range ends there (with a trace line).
  static constexpr int kMaxYears = 10000;

  // Height 7 x Theme::componentHeight; the year wheel made and added as the first child.
  DateChoser();
  ~DateChoser() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  // The base's properties and the public fields below by name (results read only).
  const PropertyAccessors& accessors() const override;

  // --- Read at the next refresh ---
  // 1: year; 2: year and month; 3: year, month and day. Clamped into 1..3 by refresh.
  int level = 3;
  // Latest and earliest dates allowed; they also give the last and first year of the year
  // wheel (else the current year and ten years before it).
  Value maximumDate = Value::null();
  Value minimumDate = Value::null();
  // The date selected at refresh; left null, refresh sets it to the current date and time.
  Value defaultDate = Value::null();

  // The selected rows' texts joined: "yyyy年MM月dd日", "yyyy年MM月" or "yyyy年" by level. A
  // wheel without rows adds nothing.
  std::u16string selectedDate() const;

  // Builds the wheels and selects the default date's rows; corrects nothing and raises no
  // change. A second refresh rebuilds the month and day wheels in place of the earlier ones.
  void refresh() override;

  const std::shared_ptr<ChooserItem>& yearChoser() const { return yearChoser_; }
  const std::shared_ptr<ChooserItem>& monthChoser() const { return monthChoser_; }
  const std::shared_ptr<ChooserItem>& dateChoser() const { return dateChoser_; }

 protected:
  // The correction, reached when a wheel passes its change up (target null, valueType
  // true); both are handed on unchanged to the base, which runs change and bubbles.
  void valueChanged(const Value& target = Value::null(), bool valueType = true) override;

 private:
  // Each present wheel selects the row of the date's year, month or day.
  void selectRowsOf(double time);
  void dropWheel(std::shared_ptr<ChooserItem>& wheel);

  std::shared_ptr<ChooserItem> yearChoser_;
  std::shared_ptr<ChooserItem> monthChoser_;
  std::shared_ptr<ChooserItem> dateChoser_;
};

}  // namespace orvo::framework::component
