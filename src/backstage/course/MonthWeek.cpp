/*
 * Computes the month weeks of the schedule by counting days from a month's first Monday. Day
 * numbers may run below 1 or past the month's end; dayOf turns them into real dates, so the other
 * functions need no special cases at month or year ends. weekOf yields the seven days that
 * getDates and getDatesForDay merely format differently. getWeek and sameDayYearsOn stand apart
 * from the week count and work on a single date.
 */
#include "backstage/course/MonthWeek.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/tools/DateUtil.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Array.h"
#include "platform/value/NumberText.h"

namespace orvo::plim::backstage::course {

using platform::value::Array;
using platform::value::Value;

namespace {

using platform::system::LocalTime;

// A calendar date, read at local noon so that no daylight-saving change can move it to
// another day; the day of the month may run over into the neighbouring months.
struct Day {
  int32_t year, month, date, weekday;  // month 1 to 12; weekday Monday 1 to Sunday 7
};

// Building a time and reading its fields back is what normalises the date: 32 March 2024 becomes
// Monday 1 April, and day 0 becomes 29 February. LocalTime counts months from 0, hence the shift
// by one on the way in and out.
Day dayOf(int32_t year, int32_t month, int32_t date) {
  const auto f = LocalTime::fields(LocalTime::make(year, month - 1, date, 12));
  const int32_t day = static_cast<int32_t>(f.day);
  // Sunday moves from 0 to 7 so that weekday - 1 is the distance back to Monday and 7 - weekday
  // the distance on to Sunday.
  return {static_cast<int32_t>(f.year), static_cast<int32_t>(f.month) + 1,
          static_cast<int32_t>(f.date), day == 0 ? 7 : day};
}

// The day of the month of the month's week-1 Monday.
int32_t firstMonday(int32_t year, int32_t month) {
  // March 2024 begins on a Friday (5), so 1 + (8 - 5) % 7 gives the 4th. The remainder matters for
  // a month that begins on a Monday, which would otherwise give the 8th instead of the 1st.
  return 1 + (8 - dayOf(year, month, 1).weekday) % 7;
}

int32_t daysInMonth(int32_t year, int32_t month) {
  return framework::tools::DateUtil::getDayNumberOfMonth(year, month);
}

std::u16string number(int32_t n) { return platform::value::numberToString(n); }

std::u16string twoDigits(int32_t n) { return n < 10 ? u"0" + number(n) : number(n); }

// The seven days of week `week` of the month, Monday first.
std::vector<Day> weekOf(int32_t year, int32_t month, int32_t week) {
  // With the first Monday on 4 March 2024, week 2 starts on day 11, and week 0 on day -3, which
  // dayOf reads as 26 February.
  const int32_t monday = firstMonday(year, month) + (week - 1) * 7;
  std::vector<Day> days;
  for (int32_t i = 0; i < 7; ++i) days.push_back(dayOf(year, month, monday + i));
  return days;
}

}  // namespace

// Goes back to this week's Monday first and takes year and month from it, since the Monday decides
// where a week belongs. On Friday 1 March 2024 the Monday is 26 February; February's first Monday
// is the 5th, so (26 - 5) / 7 + 1 gives [2024, 2, 4].
std::shared_ptr<Array> MonthWeek::getCurrentYearAndMonthWeek() {
  const auto now = LocalTime::fields(platform::system::WallClock::now());
  const Day today = dayOf(static_cast<int32_t>(now.year), static_cast<int32_t>(now.month) + 1,
                          static_cast<int32_t>(now.date));
  const Day monday = dayOf(today.year, today.month, today.date - (today.weekday - 1));
  const int32_t week = (monday.date - firstMonday(monday.year, monday.month)) / 7 + 1;
  return Array::of({Value(monday.year), Value(monday.month), Value(week)});
}

std::shared_ptr<framework::ArrayList> MonthWeek::getWeeksOfMonth(int32_t year, int32_t month) {
  const int32_t last = daysInMonth(year, month);
  // Days from the week-1 Monday to the Sunday on or after the last day.
  const int32_t days = last + (7 - dayOf(year, month, last).weekday) - firstMonday(year, month);
  // days + 1 counts both ends and is already a multiple of seven, as the span runs from a Monday
  // to a Sunday. March 2024: 31 + 0 - 4 = 27, so 4 weeks; April 2024: 30 + 5 - 1 = 34, so 5.
  const int32_t weeks = (days + 1 + 6) / 7;
  auto list = framework::ArrayList::make();
  for (int32_t n = 1; n <= weeks; ++n) list->addItem(Value(u"第" + number(n) + u"周"));
  return list;
}

// Year and month come from each day, not from the arguments: week 5 of December 2024 runs from
// "2024-12-30" to "2025-01-05".
std::shared_ptr<framework::ArrayList> MonthWeek::getDates(int32_t year, int32_t month,
                                                          int32_t week) {
  auto list = framework::ArrayList::make();
  for (const Day& d : weekOf(year, month, week))
    list->addItem(Value(number(d.year) + u"-" + twoDigits(d.month) + u"-" + twoDigits(d.date)));
  return list;
}

std::shared_ptr<framework::ArrayList> MonthWeek::getDatesForDay(int32_t year, int32_t month,
                                                                int32_t week) {
  auto list = framework::ArrayList::make();
  for (const Day& d : weekOf(year, month, week)) list->addItem(Value(d.date));
  return list;
}

std::u16string MonthWeek::getYearMonthStr(int32_t year, int32_t month) {
  return number(year) + u"年" + twoDigits(month) + u"月";
}

std::u16string MonthWeek::getWeek(const Value& d) {
  // Starts with Sunday because it is indexed by LocalTime's own weekday, where Sunday is 0, and
  // not by Day::weekday.
  static constexpr char16_t kDays[] = u"日一二三四五六";
  if (!d.isString()) return u"";
  const Value date = framework::tools::DateUtil::unformatDate(d.asString(), u"yyyy-MM-dd HH:mm");
  if (!date.isDate() || std::isnan(date.asDate().time)) return u"";
  const double day = LocalTime::fields(date.asDate().time).day;
  // Has to precede the cast below, as converting NaN to an integer is undefined and could index
  // outside the table.
  if (std::isnan(day)) return u"";
  return std::u16string(1, kDays[static_cast<int>(day)]);
}

Value MonthWeek::sameDayYearsOn(const Value& date, int32_t years) {
  if (!date.isDate() || !std::isfinite(date.asDate().time)) return Value::null();
  const auto f = LocalTime::fields(date.asDate().time);
  const int32_t year = static_cast<int32_t>(f.year) + years;
  // Limits the day to the length of the target month: 29 February 2024 one year on gives min(29,
  // 28) = 28, where the unlimited day would run over into 1 March. Only daysInMonth takes the
  // month from 1; LocalTime::make gets it from 0.
  const double day =
      std::min(f.date, static_cast<double>(daysInMonth(year, static_cast<int32_t>(f.month) + 1)));
  const double time =
      LocalTime::make(year, f.month, day, f.hours, f.minutes, f.seconds, f.milliseconds);
  if (std::isnan(time)) return Value::null();
  return Value(platform::value::Date{time});
}

}  // namespace orvo::plim::backstage::course
