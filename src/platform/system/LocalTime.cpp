#include "platform/system/LocalTime.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

namespace orvo::platform::system {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr double kMaxTime = 8.64e15;
// Years beyond this are far outside the valid range of time values; refusing them early
// keeps the day arithmetic inside 64-bit integers.
constexpr double kMaxYear = 400000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double timeClip(double t) {
  if (!std::isfinite(t) || std::fabs(t) > kMaxTime) return kNaN;
  return std::trunc(t) + 0.0;  // + 0.0 turns -0 into +0
}

// Days from 1970-01-01 to the given proleptic Gregorian date (month 1 to 12).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int64_t month;  // 1 to 12
  int64_t day;
};

Civil civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// Day number (since 1970-01-01) of the given year, month (from 0, any value) and date.
double makeDay(double year, double month, double date) {
  if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return kNaN;
  year = std::trunc(year);
  month = std::trunc(month);
  date = std::trunc(date);
  const double y = year + std::floor(month / 12);
  if (std::fabs(y) > kMaxYear || std::fabs(date) > 1e9) return kNaN;
  const double mn = month - std::floor(month / 12) * 12;
  const int64_t first = daysFromCivil(static_cast<int64_t>(y), static_cast<int64_t>(mn) + 1, 1);
  return static_cast<double>(first) + date - 1;
}

double makeTime(double h, double m, double s, double ms) {
  if (!std::isfinite(h) || !std::isfinite(m) || !std::isfinite(s) || !std::isfinite(ms))
    return kNaN;
  return std::trunc(h) * 3600000.0 + std::trunc(m) * 60000.0 + std::trunc(s) * 1000.0 +
         std::trunc(ms);
}

}  // namespace

double LocalTime::offset(double time) {
  if (!std::isfinite(time)) return 0;
  const time_t seconds = static_cast<time_t>(std::floor(time / 1000));
  struct tm parts {};
  if (localtime_r(&seconds, &parts) == nullptr) return 0;
  return static_cast<double>(parts.tm_gmtoff) * 1000.0;
}

LocalFields LocalTime::fields(double time) {
  time = timeClip(time);
  if (std::isnan(time)) return {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  const double local = time + offset(time);
  const double dayNumber = std::floor(local / kMsPerDay);
  const double inDay = local - dayNumber * kMsPerDay;
  const Civil c = civilFromDays(static_cast<int64_t>(dayNumber));
  LocalFields f;
  f.year = static_cast<double>(c.year);
  f.month = static_cast<double>(c.month - 1);
  f.date = static_cast<double>(c.day);
  f.hours = std::floor(inDay / 3600000.0);
  f.minutes = std::floor(std::fmod(inDay, 3600000.0) / 60000.0);
  f.seconds = std::floor(std::fmod(inDay, 60000.0) / 1000.0);
  f.milliseconds = std::fmod(inDay, 1000.0);
  // 1970-01-01 was a Thursday.
  const double weekDay = std::fmod(dayNumber + 4, 7.0);
  f.day = weekDay < 0 ? weekDay + 7 : weekDay;
  return f;
}

double LocalTime::make(double year, double month, double date, double hours, double minutes,
                       double seconds, double milliseconds) {
  const double day = makeDay(year, month, date);
  const double inDay = makeTime(hours, minutes, seconds, milliseconds);
  const double local = day * kMsPerDay + inDay;
  if (!std::isfinite(local) || std::fabs(local) > kMaxTime + 2 * kMsPerDay) return kNaN;
  // The offsets in force a day before and a day after; real zones never change twice in
  // that span. The instant is local - offset for whichever offset holds at that instant.
  const double before = offset(local - kMsPerDay);
  const double after = offset(local + kMsPerDay);
  if (offset(local - before) == before) return timeClip(local - before);
  if (offset(local - after) == after) return timeClip(local - after);
  return timeClip(local - before);  // skipped by the change: the offset from before it
}

}  // namespace orvo::platform::system
