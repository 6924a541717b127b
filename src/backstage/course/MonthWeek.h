#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::plim::backstage::course {

// The month-week calendar of the lesson schedule. A week runs Monday to Sunday and belongs
// to the month that holds its Monday: week 1 of a month begins on its first Monday on or
// after the 1st, and its last week is the one that holds its last day, so a month has four
// or five weeks and the weeks of consecutive months follow without gap or overlap. Months
// count from 1. Dates are local calendar dates: days are counted on the calendar, so a day
// that daylight saving makes 23 or 25 hours long is one day all the same. Only "today"
// reads the device clock (WallClock).
class MonthWeek {
 public:
  MonthWeek() = delete;

  // [year, month, week] of the month week that holds today.
  static std::shared_ptr<platform::value::Array> getCurrentYearAndMonthWeek();
  // "第1周" to "第N周" for the month's N weeks.
  static std::shared_ptr<framework::ArrayList> getWeeksOfMonth(int32_t year, int32_t month);
  // The seven dates "yyyy-MM-dd", Monday to Sunday, of week `week` of the month; week 0 is
  // the week before week 1, and a week past the last runs on into the next month.
  static std::shared_ptr<framework::ArrayList> getDates(int32_t year, int32_t month, int32_t week);
  // The same seven dates as days of their months.
  static std::shared_ptr<framework::ArrayList> getDatesForDay(int32_t year, int32_t month,
                                                              int32_t week);
  // "{yyyy}年{MM}月".
  static std::u16string getYearMonthStr(int32_t year, int32_t month);
  // The weekday character ("日" for Sunday, "一" to "六") of a date text "yyyy-MM-dd",
  // optionally followed by " HH:mm"; "" for a text that is no date.
  static std::u16string getWeek(const platform::value::Value& d);

  // The same day `years` years on (back for a negative count), at the same time of day; 29
  // February becomes 28 February in a common year. Null for no date. The date limits of the
  // date pickers share it.
  static platform::value::Value sameDayYearsOn(const platform::value::Value& date, int32_t years);
};

}  // namespace orvo::plim::backstage::course
