#include "backstage/course/MonthWeek.h"

#include <cmath>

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

// Days since 1970-01-01 of a calendar date, and back (the proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year, month, day;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// Monday 1 to Sunday 7; 1970-01-01 was a Thursday.
int64_t weekdayNumber(int64_t days) {
  const int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
  return fromMonday + 1;
}

// The month's week-1 Monday, in days.
int64_t firstMonday(int64_t year, int64_t month) {
  const int64_t first = daysFromCivil(year, month, 1);
  return first + (8 - weekdayNumber(first)) % 7;
}

int64_t daysInMonth(int64_t year, int64_t month) {
  return framework::tools::DateUtil::getDayNumberOfMonth(static_cast<double>(year),
                                                         static_cast<double>(month));
}

std::u16string twoDigits(int64_t n) {
  const std::u16string digits = platform::value::numberToString(static_cast<double>(n));
  return n < 10 ? u"0" + digits : digits;
}

std::u16string dateText(int64_t days) {
  const Civil c = civilFromDays(days);
  return platform::value::numberToString(static_cast<double>(c.year)) + u"-" + twoDigits(c.month) +
         u"-" + twoDigits(c.day);
}

}  // namespace

std::shared_ptr<Array> MonthWeek::getCurrentYearAndMonthWeek() {
  const auto now = platform::system::LocalTime::fields(platform::system::WallClock::now());
  const int64_t today =
      daysFromCivil(static_cast<int64_t>(now.year), static_cast<int64_t>(now.month) + 1,
                    static_cast<int64_t>(now.date));
  const int64_t monday = today - (weekdayNumber(today) - 1);
  const Civil of = civilFromDays(monday);
  const int64_t week = (monday - firstMonday(of.year, of.month)) / 7 + 1;
  return Array::of({Value(static_cast<int32_t>(of.year)), Value(static_cast<int32_t>(of.month)),
                    Value(static_cast<int32_t>(week))});
}

std::shared_ptr<framework::ArrayList> MonthWeek::getWeeksOfMonth(int32_t year, int32_t month) {
  const int64_t lastDay = daysFromCivil(year, month, daysInMonth(year, month));
  const int64_t end = lastDay + (7 - weekdayNumber(lastDay));
  const int64_t days = end - firstMonday(year, month);
  const int64_t weeks = (days + 1 + 6) / 7;
  auto list = framework::ArrayList::make();
  for (int64_t n = 1; n <= weeks; ++n)
    list->addItem(Value(u"第" + platform::value::numberToString(static_cast<double>(n)) + u"周"));
  return list;
}

std::shared_ptr<framework::ArrayList> MonthWeek::getDates(int32_t year, int32_t month,
                                                          int32_t week) {
  const int64_t first = firstMonday(year, month) + (static_cast<int64_t>(week) - 1) * 7;
  auto list = framework::ArrayList::make();
  for (int64_t d = first; d < first + 7; ++d) list->addItem(Value(dateText(d)));
  return list;
}

std::shared_ptr<framework::ArrayList> MonthWeek::getDatesForDay(int32_t year, int32_t month,
                                                                int32_t week) {
  const int64_t first = firstMonday(year, month) + (static_cast<int64_t>(week) - 1) * 7;
  auto list = framework::ArrayList::make();
  for (int64_t d = first; d < first + 7; ++d)
    list->addItem(Value(static_cast<int32_t>(civilFromDays(d).day)));
  return list;
}

std::u16string MonthWeek::getYearMonthStr(int32_t year, int32_t month) {
  return platform::value::numberToString(year) + u"年" + twoDigits(month) + u"月";
}

std::u16string MonthWeek::getWeek(const Value& d) {
  static constexpr char16_t kDays[] = u"日一二三四五六";
  if (!d.isString()) return u"";
  const Value date = framework::tools::DateUtil::unformatDate(d.asString(), u"yyyy-MM-dd HH:mm");
  if (!date.isDate() || std::isnan(date.asDate().time)) return u"";
  const double day = platform::system::LocalTime::fields(date.asDate().time).day;
  if (std::isnan(day)) return u"";
  return std::u16string(1, kDays[static_cast<int>(day)]);
}

Value MonthWeek::sameDayYearsOn(const Value& date, int32_t years) {
  if (!date.isDate() || !std::isfinite(date.asDate().time)) return Value::null();
  const auto f = platform::system::LocalTime::fields(date.asDate().time);
  const double year = f.year + years;
  const double month = f.month + 1;
  const double day = std::min(
      f.date,
      static_cast<double>(daysInMonth(static_cast<int64_t>(year), static_cast<int64_t>(month))));
  const double time = platform::system::LocalTime::make(year, f.month, day, f.hours, f.minutes,
                                                        f.seconds, f.milliseconds);
  if (std::isnan(time)) return Value::null();
  return Value(platform::value::Date{time});
}

}  // namespace orvo::plim::backstage::course
