#include "platform/system/LocalTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using orvo::platform::system::LocalFields;
using orvo::platform::system::LocalTime;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHour = 3600000.0;

std::string show(const LocalFields& f) {
  char text[96];
  std::snprintf(text, sizeof text, "%.0f-%02.0f-%02.0f %02.0f:%02.0f:%02.0f.%03.0f w%.0f", f.year,
                f.month + 1, f.date, f.hours, f.minutes, f.seconds, f.milliseconds, f.day);
  return text;
}

// The tests run with TZ=Asia/Shanghai: UTC+8, with daylight-saving time (UTC+9) in the
// summers of 1986 to 1991 and the local mean time (UTC+8:05:43) before 1901.

TEST(LocalTime, ReadsTheFieldsInTheLocalZone) {
  struct Case {
    double time;
    const char* fields;
  } cases[] = {
      {0, "1970-01-01 08:00:00.000 w4"},
      {-1, "1970-01-01 07:59:59.999 w4"},
      {-8 * kHour - 1, "1969-12-31 23:59:59.999 w3"},
      {1425514029045, "2015-03-05 08:07:09.045 w4"},
      {951782400000, "2000-02-29 08:00:00.000 w2"},
      {-2208988800000, "1900-01-01 08:05:43.000 w1"},  // local mean time
      {521139600000, "1986-07-08 02:00:00.000 w2"},    // daylight-saving time
  };
  for (const auto& c : cases) EXPECT_EQ(show(LocalTime::fields(c.time)), c.fields) << c.time;
}

TEST(LocalTime, BuildsFromFieldsAndNormalisesThemAsTheCalendarDoes) {
  struct Case {
    double y, m, d, h, mi, s, ms;
    const char* fields;
  } cases[] = {
      {2015, 2, 5, 8, 7, 9, 45, "2015-03-05 08:07:09.045 w4"},
      {2015, 1, 30, 0, 0, 0, 0, "2015-03-02 00:00:00.000 w1"},   // 30 February
      {2015, 3, 31, 0, 0, 0, 0, "2015-05-01 00:00:00.000 w5"},   // 31 April
      {2015, 2, 0, 0, 0, 0, 0, "2015-02-28 00:00:00.000 w6"},    // day 0
      {2016, 2, 0, 0, 0, 0, 0, "2016-02-29 00:00:00.000 w1"},    // leap year
      {2015, -1, 10, 0, 0, 0, 0, "2014-12-10 00:00:00.000 w3"},  // month -1
      {2015, 12, 1, 0, 0, 0, 0, "2016-01-01 00:00:00.000 w5"},   // month 12
      {2015, -25, 1, 0, 0, 0, 0, "2012-12-01 00:00:00.000 w6"},
      {2015, 0, 1, 24, 0, 0, 0, "2015-01-02 00:00:00.000 w5"},
      {2015, 0, 1, 0, -1, 0, 0, "2014-12-31 23:59:00.000 w3"},
      {2015, 0, 1, 0, 0, 0, 1500, "2015-01-01 00:00:01.500 w4"},
      {2015.9, 2.7, 5.5, 8.9, 0, 0, 0, "2015-03-05 08:00:00.000 w4"},  // fractions drop
      {1900, 0, 1, 0, 0, 0, 0, "1900-01-01 00:00:00.000 w1"},
      {99, 0, 1, 0, 0, 0, 0, "99-01-01 00:00:00.000 w4"},  // a full year, never 1999
  };
  for (const auto& c : cases) {
    const double t = LocalTime::make(c.y, c.m, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(show(LocalTime::fields(t)), c.fields) << c.y << " " << c.m << " " << c.d;
  }
  EXPECT_EQ(LocalTime::make(2015, 2, 5, 8, 7, 9, 45), 1425514029045);
}

TEST(LocalTime, DaylightSavingChangesFollowTheCalendarRules) {
  // 1986-05-04 02:00 CST became 03:00 CDT: 02:30 does not exist and is read with the offset
  // from before the change, which lands at 03:30 CDT.
  const double skipped = LocalTime::make(1986, 4, 4, 2, 30);
  EXPECT_EQ(show(LocalTime::fields(skipped)), "1986-05-04 03:30:00.000 w0");
  EXPECT_EQ(LocalTime::offset(skipped), 9 * kHour);
  // 1986-09-14 02:00 CDT became 01:00 CST: 01:30 happens twice and is the earlier instant.
  const double twice = LocalTime::make(1986, 8, 14, 1, 30);
  EXPECT_EQ(LocalTime::offset(twice), 9 * kHour);
  EXPECT_EQ(LocalTime::fields(twice + kHour).hours, 1);  // the second 01:30
  EXPECT_EQ(LocalTime::offset(twice + kHour), 8 * kHour);
  EXPECT_EQ(LocalTime::offset(LocalTime::make(2015, 6, 1)), 8 * kHour);
}

TEST(LocalTime, FieldsAndTimeValuesRoundTripAcrossCenturies) {
  // Every 7 h 13 min 17.3 s from 1890 to 2045: the fields of a time build that time again,
  // except in the hours that a daylight-saving change repeats, where the earlier instant
  // wins and still shows the same fields.
  int repeated = 0;
  for (double t = -2524521600000; t < 2366841600000; t += 25997300) {
    const LocalFields f = LocalTime::fields(t);
    const double back =
        LocalTime::make(f.year, f.month, f.date, f.hours, f.minutes, f.seconds, f.milliseconds);
    if (back != t) {
      ++repeated;
      EXPECT_EQ(back, t - kHour) << show(f);
      EXPECT_EQ(show(LocalTime::fields(back)), show(f));
    }
  }
  EXPECT_GT(repeated, 0);
  EXPECT_LT(repeated, 12);
}

TEST(LocalTime, InvalidFieldsAndTimesGiveNaN) {
  const double bad[][3] = {
      {kNaN, 0, 1},    {2015, kNaN, 1}, {2015, 0, HUGE_VAL}, {-HUGE_VAL, 0, 1}, {300000, 0, 1},
      {-300000, 0, 1}, {1e300, 0, 1},   {2015, 1e300, 1},    {2015, 0, -1e300},
  };
  for (const auto& b : bad) EXPECT_TRUE(std::isnan(LocalTime::make(b[0], b[1], b[2])));
  EXPECT_TRUE(std::isnan(LocalTime::make(2015, 0, 1, kNaN)));
  EXPECT_TRUE(std::isnan(LocalTime::make(2015, 0, 1, 0, 0, 0, HUGE_VAL)));
  // The range of dates ends 100,000,000 days either side of 1970.
  EXPECT_FALSE(std::isnan(LocalTime::fields(8.64e15).year));
  for (double t : {kNaN, HUGE_VAL, 8.64e15 + 1, -8.64e15 - 1}) {
    const LocalFields f = LocalTime::fields(t);
    EXPECT_TRUE(std::isnan(f.year) && std::isnan(f.month) && std::isnan(f.date) &&
                std::isnan(f.hours) && std::isnan(f.day))
        << t;
  }
}

}  // namespace
