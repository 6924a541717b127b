/*
 * Counts whole months between two date texts by comparing year and month, then taking one off when
 * the day of the month is not reached yet.
 */
#include "server/teach/PupilAges.h"

#include <algorithm>

#include "platform/value/Utf.h"
#include "server/dao/ColumnValue.h"

namespace orvo::server::teach {

namespace {

struct Day {
  int year = 0, month = 0, day = 0;
};

std::optional<Day> dayOf(const std::string& text) {
  // Anything after the first ten characters, such as a time, is ignored.
  if (text.size() < 10) return std::nullopt;
  if (!dao::ColumnValue::isDateTime(platform::value::fromUtf8(text.substr(0, 10)), true))
    return std::nullopt;
  return Day{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
             std::stoi(text.substr(8, 2))};
}

// `month` must be 1 to 12, as it indexes kDays.
int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<int64_t> PupilAges::months(const std::string& birthday, const std::string& on) {
  const auto born = dayOf(birthday);
  const auto day = dayOf(on);
  if (!born || !day) return std::nullopt;
  int64_t months = (day->year * 12 + day->month) - (born->year * 12 + born->month);
  // Born on 31 January, a child is one month old on 28 February 2023, as min(31, 28) is 28, but 0
  // on the 27th.
  if (day->day < std::min(born->day, daysIn(day->year, day->month))) --months;
  return std::max<int64_t>(months, 0);
}

}  // namespace orvo::server::teach
