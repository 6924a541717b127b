/*
 * Checks the calendar's weeks, which begin on Monday and belong to the month that Monday lies in.
 * Fixed tables cover the edges of months and years, then a sweep over whole ranges of days ties
 * the functions together: the current year, month and week go into getDates, whose seven dates
 * must contain the day. Today replaces two things the whole process shares, the wall clock's
 * source and the TZ variable, and its destructor puts them back, so it has to live as long as the
 * checks that depend on it.
 */
#include "backstage/course/MonthWeek.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Array.h"
#include "platform/value/Utf.h"

namespace orvo::plim::backstage::course {
namespace {

using platform::system::LocalTime;
using platform::system::WallClock;
using platform::value::Value;

std::string joined(const std::shared_ptr<framework::ArrayList>& list) {
  return platform::value::toUtf8(list->join(u","));
}

// Runs the calendar's "today" at a local date and time, in a time zone of the test's.
class Today {
 public:
  explicit Today(const char* zone = nullptr) {
    const char* tz = std::getenv("TZ");
    saved_ = tz ? tz : "";
    if (zone) setZone(zone);
  }
  // Later tests in the same process would otherwise run at the frozen time or in the foreign zone.
  ~Today() {
    WallClock::setSource({});
    setZone(saved_.c_str());
  }
  // Freezes the clock at a local time. The month is given from 1 and LocalTime counts from 0,
  // hence m - 1. The instant is worked out in the zone in force at this call, so the zone must
  // already be set.
  void at(int y, int m, int d, int h = 12, int min = 0) {
    const double t = LocalTime::make(y, m - 1, d, h, min);
    WallClock::setSource([t] { return t; });
  }
  static std::string current() {
    const auto ymw = MonthWeek::getCurrentYearAndMonthWeek();
    return std::to_string(ymw->at(0).toInt32()) + "," + std::to_string(ymw->at(1).toInt32()) + "," +
           std::to_string(ymw->at(2).toInt32());
  }

 private:
  static void setZone(const char* zone) {
    setenv("TZ", zone, 1);
    // The C library takes over a changed TZ for certain only after tzset.
    tzset();
  }
  std::string saved_;
};

// Week 1 starts at the month's first Monday. June 2014 begins on a Sunday, so its week 1 starts on
// the 2nd, and week 0 is the week before, from May 26 to June 1.
TEST(MonthWeek, MonthsAreCutIntoTheWeeksOfTheirMondays) {
  struct Case {
    int year, month, week;
    const char* dates;
  };
  // The last week may run into the next month or year, as December 2014 does up to January 4.
  // February 2010 starts on a Monday and has 28 days, which makes exactly four weeks.
  const std::vector<Case> cases = {
      {2014, 9, 1, "2014-09-01,2014-09-02,2014-09-03,2014-09-04,2014-09-05,2014-09-06,2014-09-07"},
      {2014, 9, 5, "2014-09-29,2014-09-30,2014-10-01,2014-10-02,2014-10-03,2014-10-04,2014-10-05"},
      {2014, 6, 1, "2014-06-02,2014-06-03,2014-06-04,2014-06-05,2014-06-06,2014-06-07,2014-06-08"},
      {2014, 6, 0, "2014-05-26,2014-05-27,2014-05-28,2014-05-29,2014-05-30,2014-05-31,2014-06-01"},
      {2014, 8, 1, "2014-08-04,2014-08-05,2014-08-06,2014-08-07,2014-08-08,2014-08-09,2014-08-10"},
      {2014, 12, 5, "2014-12-29,2014-12-30,2014-12-31,2015-01-01,2015-01-02,2015-01-03,2015-01-04"},
      {2010, 2, 4, "2010-02-22,2010-02-23,2010-02-24,2010-02-25,2010-02-26,2010-02-27,2010-02-28"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " " +
                 std::to_string(c.week));
    EXPECT_EQ(joined(MonthWeek::getDates(c.year, c.month, c.week)), c.dates);
  }
  EXPECT_EQ(joined(MonthWeek::getDatesForDay(2014, 12, 5)), "29,30,31,1,2,3,4");
  EXPECT_EQ(joined(MonthWeek::getWeeksOfMonth(2014, 9)), "第1周,第2周,第3周,第4周,第5周");
  // A month has as many weeks as Mondays: August 2014 has the 4th, 11th, 18th and 25th, so 4, and
  // June 2014 has 5, from the 2nd to the 30th.
  for (const auto& [year, month, weeks] : std::vector<std::tuple<int, int, int>>{
           {2014, 8, 4}, {2014, 6, 5}, {2010, 2, 4}, {2014, 12, 5}}) {
    SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
    EXPECT_EQ(MonthWeek::getWeeksOfMonth(year, month)->length(), weeks);
  }
  EXPECT_EQ(MonthWeek::getYearMonthStr(2014, 9), u"2014年09月");
  EXPECT_EQ(MonthWeek::getYearMonthStr(2014, 12), u"2014年12月");
  EXPECT_EQ(MonthWeek::getWeek(Value(u"2014-09-07 18:00")), u"日");
  EXPECT_EQ(MonthWeek::getWeek(Value(u"2014-09-01")), u"一");
  // Text that can't be read as a date gives an empty string, not an error.
  EXPECT_EQ(MonthWeek::getWeek(Value(u"不是日期")), u"");
  EXPECT_EQ(CoursePlan::getWeek(Value(u"2014-09-06")), u"六");
}

TEST(MonthWeek, TodayFallsInTheWeekOfItsMonday) {
  Today today;
  // Days before a month's first Monday count to the month before. February 1, 2014 is a Saturday
  // whose Monday is January 27, the fourth of January, so the result is 2014,1,4. January 4, 2015
  // likewise still lies in week 5 of December 2014.
  const std::vector<std::tuple<int, int, int, const char*>> cases = {
      {2014, 2, 1, "2014,1,4"},  {2014, 3, 2, "2014,2,4"},  {2014, 9, 1, "2014,9,1"},
      {2014, 9, 7, "2014,9,1"},  {2014, 10, 1, "2014,9,5"}, {2014, 12, 31, "2014,12,5"},
      {2015, 1, 4, "2014,12,5"}, {2015, 1, 5, "2015,1,1"},
  };
  for (const auto& [y, m, d, expected] : cases) {
    SCOPED_TRACE(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
    today.at(y, m, d);
    EXPECT_EQ(Today::current(), expected);
  }
}

// Every day of `days` days from the 1st of the month, at the edges of the day: its week
// holds it, begins on a Monday and is one of its month's.
void everyDayLiesInItsWeek(Today& today, int year, int month, int days) {
  for (int n = 0; n < days; ++n) {
    // The day number runs past the end of the month and LocalTime carries it over, so from January
    // n = 31 gives February 1. Noon keeps the date clear of clock changes around midnight.
    const auto f = LocalTime::fields(LocalTime::make(year, month - 1, 1 + n, 12));
    const int y = static_cast<int>(f.year), m = static_cast<int>(f.month) + 1;
    const int d = static_cast<int>(f.date);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    for (const auto& [h, min] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 30}, {12, 0}, {23, 59}}) {
      today.at(y, m, d, h, min);
      const auto ymw = MonthWeek::getCurrentYearAndMonthWeek();
      const int wy = ymw->at(0).toInt32(), wm = ymw->at(1).toInt32(), w = ymw->at(2).toInt32();
      const auto dates = MonthWeek::getDates(wy, wm, w);
      // A failed ASSERT returns from this function only, which must therefore return void; the
      // calling test goes on with its next statement.
      ASSERT_GE(dates->getItemIndex(Value(text)), 0) << text << " " << h << ":" << min;
      ASSERT_GE(w, 1) << text;
      ASSERT_LE(w, MonthWeek::getWeeksOfMonth(wy, wm)->length()) << text;
      ASSERT_EQ(MonthWeek::getWeek(dates->getItemAt(0)), u"一") << text;
    }
  }
}

TEST(MonthWeek, EveryDayLiesInItsWeekAlsoAcrossDaylightSavingChanges) {
  {
    // 731 days reach from January 1, 2014 to January 1, 2016, in the zone the tests run in. The
    // inner block ends this Today before the loop below makes others.
    Today today;
    everyDayLiesInItsWeek(today, 2014, 1, 365 * 2 + 1);
  }
  // Berlin and Santiago change their clocks at midnight or in the small hours; Santiago's
  // spring change skips 00:00 itself.
  for (const char* zone : {"Europe/Berlin", "America/Santiago", "America/New_York"}) {
    SCOPED_TRACE(zone);
    Today today(zone);
    // 61 days cover March and April, and the 92 from September reach December 1, so the spring and
    // autumn clock changes of the year fall inside.
    everyDayLiesInItsWeek(today, 2014, 3, 61);
    everyDayLiesInItsWeek(today, 2014, 9, 92);
    // The week of a change day: seven calendar days, whatever their lengths.
    EXPECT_EQ(joined(MonthWeek::getDates(2014, 3, 5)),
              "2014-03-31,2014-04-01,2014-04-02,2014-04-03,2014-04-04,2014-04-05,2014-04-06");
    EXPECT_EQ(joined(MonthWeek::getDates(2014, 10, 4)),
              "2014-10-27,2014-10-28,2014-10-29,2014-10-30,2014-10-31,2014-11-01,2014-11-02");
    // In Berlin this Sunday has 25 hours, so 23:30 comes 24.5 hours after its midnight. It still
    // belongs to the week of Monday the 20th, the third Monday of October; counting in days of 24
    // hours could miss that.
    today.at(2014, 10, 26, 23, 30);
    EXPECT_EQ(Today::current(), "2014,10,3");
  }
}

// The year changes while month, day and time of day stay. February 29 becomes the 28th when the
// target year has no 29th, and stays the 29th four years on.
TEST(MonthWeek, TheSameDayYearsOnKeepsTheTimeAndEndsFebruaryInTime) {
  Today zone;
  auto at = [](int y, int m, int d, int h = 0, int min = 0) {
    return Value(platform::value::Date{LocalTime::make(y, m - 1, d, h, min)});
  };
  struct Case {
    Value date;
    int years;
    Value expected;
  };
  // March 1, 2015 shows that years aren't added as 365 days, which would end on February 29, 2016.
  const std::vector<Case> cases = {
      {at(2016, 2, 29, 8, 30), 1, at(2017, 2, 28, 8, 30)},
      {at(2016, 2, 29), 4, at(2020, 2, 29)},
      {at(2016, 2, 29), -1, at(2015, 2, 28)},
      {at(2015, 3, 1), 1, at(2016, 3, 1)},
      {at(2014, 12, 31, 23, 59), -10, at(2004, 12, 31, 23, 59)},
  };
  for (const Case& c : cases) {
    const Value got = MonthWeek::sameDayYearsOn(c.date, c.years);
    ASSERT_TRUE(got.isDate());
    EXPECT_EQ(got.asDate().time, c.expected.asDate().time) << c.years;
  }
  // Anything but a date gives null, even a text that reads like one.
  EXPECT_TRUE(MonthWeek::sameDayYearsOn(Value::null(), 1).isNull());
  EXPECT_TRUE(MonthWeek::sameDayYearsOn(Value(u"2016-02-29"), 1).isNull());
}

}  // namespace
}  // namespace orvo::plim::backstage::course
