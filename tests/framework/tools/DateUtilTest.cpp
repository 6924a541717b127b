/*
 * Checks how DateUtil writes and reads dates by pattern, does calendar arithmetic, words ages and
 * recent days, and converts dates to numbers and back. Test dates are built by local() from
 * calendar fields, and many results pass through show(), so that a failure prints a readable date.
 * Tests whose result depends on the current time hold the device clock with ClockAt. The
 * expectations need the device zone to be Shanghai's: eight hours ahead of UTC in 1970, with
 * daylight-saving time starting in May 1986.
 */
#include "framework/tools/DateUtil.h"

#include "framework/ArrayList.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Utf.h"

using orvo::framework::tools::DateUtil;
using orvo::platform::system::LocalTime;
using orvo::platform::system::WallClock;
using orvo::platform::value::Array;
using orvo::platform::value::Date;
using orvo::platform::value::Record;
using orvo::platform::value::toUtf8;
using orvo::platform::value::Value;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The local date of the calendar (month from 1), as the tests write dates.
Value local(double y, double m, double d, double h = 0, double mi = 0, double s = 0,
            double ms = 0) {
  // LocalTime::make counts months from 0, hence m - 1: March is passed as 2.
  return Value(Date{LocalTime::make(y, m - 1, d, h, mi, s, ms)});
}

// A date as the tests compare it: its local fields to the millisecond, or "null".
std::string show(const Value& date) {
  if (date.isNull()) return "null";
  if (!date.isDate()) return "not a date";
  // An invalid Date would come out as empty text here, because formatDate gives that for NaN. An
  // expected "null" therefore demands a real null value, not a date holding NaN.
  return toUtf8(DateUtil::formatDate(date, u"yyyy-MM-dd HH:mm:ss.SSS"));
}

// Stops the device clock at a local date while alive.
class ClockAt {
 public:
  // Installs a source that returns the captured time and keeps the one it replaces. The lambda
  // holds a plain number, so the Value passed in need not outlive the constructor.
  explicit ClockAt(const Value& date)
      : previous_(WallClock::setSource([t = date.asDate().time] { return t; })) {}
  // Puts the earlier source back, so a stopped clock can't leak into later tests. Nested instances
  // unwind correctly because locals are destroyed in reverse order.
  ~ClockAt() { WallClock::setSource(std::move(previous_)); }

 private:
  WallClock::Source previous_;
};

TEST(DateUtilFormat, WritesThePatternInLocalTime) {
  // Month, day, hour, minute and second have one digit and the milliseconds two, so that missing
  // or surplus padding shows up in the text.
  const Value date = local(2015, 3, 5, 8, 7, 9, 45);
  struct Case {
    const char16_t* format;
    const char* text;
  } cases[] = {
      {u"yyyy-MM-dd HH:mm:ss", "2015-03-05 08:07:09"},
      {u"yyyy年MM月dd日", "2015年03月05日"},
      {u"yyyy/MM/dd  HH:mm", "2015/03/05  08:07"},
      {u"HH:mm", "08:07"},
      {u"yy/M/d H:m:s", "15/3/5 8:7:9"},
      {u"ss.SSS", "09.045"},
      {u"S|SS|SSSS", "0|04|0450"},
      {u"T 'at' Z", "T 'at' Z"},  // only the seven letters are pattern letters
      {u"", ""},
  };
  // The S letters take digits from the left of the three-digit milliseconds and fill up with zeros
  // on the right: 45 ms is "045", so S gives 0, SS gives 04 and SSSS gives 0450.
  for (const auto& c : cases) EXPECT_EQ(toUtf8(DateUtil::formatDate(date, c.format)), c.text);
  EXPECT_EQ(DateUtil::formatDate(date), u"2015-03-05 08:07:09");
  // Fixed widths, so that callers may cut fixed positions out of the text.
  EXPECT_EQ(DateUtil::formatDate(local(99, 1, 2, 3, 4, 5)), u"0099-01-02 03:04:05");
  // Time 0 is midnight UTC, which is 08:00 in the zone these tests run in.
  EXPECT_EQ(DateUtil::formatMilliseconds(0), u"1970-01-01 08:00:00");
  // Times before 1970 must round down to the earlier second: -1 ms is 07:59:59 plus 999 ms, not
  // 08:00:00 minus something.
  EXPECT_EQ(DateUtil::formatMilliseconds(-1, u"yyyy-MM-dd HH:mm:ss.SSS"),
            u"1970-01-01 07:59:59.999");
}

TEST(DateUtilFormat, NoDateGivesEmptyText) {
  // Numbers and texts are not converted: even a 0, which could be read as a time, and a
  // well-formed date text give empty text.
  for (const Value& v : {Value::null(), Value(), Value(Date{kNaN}), Value(0), Value(u"2015-03-05")})
    EXPECT_EQ(DateUtil::formatDate(v), u"");
  EXPECT_EQ(DateUtil::formatMilliseconds(kNaN), u"");
  // A finite number can be out of range too: 9e15 ms is some 285,000 years after 1970.
  EXPECT_EQ(DateUtil::formatMilliseconds(9e15), u"");
}

TEST(DateUtilUnformat, ReadsPositionByPosition) {
  // The clock stands in July at noon to show what is borrowed from it: a pattern without a year
  // takes 2016, but a missing month or day becomes 1 and a missing time becomes midnight.
  ClockAt clock(local(2016, 7, 1, 12));
  struct Case {
    const char16_t* text;
    const char16_t* format;
    const char* date;
  } cases[] = {
      {u"2015-03", u"yyyy-MM-dd", "2015-03-01 00:00:00.000"},
      {u"2015-03-10 08:30", u"yyyy-MM-dd", "2015-03-10 00:00:00.000"},  // the rest is not read
      {u"2015/03/10", u"yyyy-MM-dd", "2015-03-10 00:00:00.000"},        // literals not compared
      {u"2015-3-5", u"yyyy-MM-dd", "null"},                             // the month collects "3-"
      {u"2015-13-01", u"yyyy-MM-dd", "null"},
      {u"2015-00-10", u"yyyy-MM-dd", "2014-12-10 00:00:00.000"},
      {u"2015-02-30", u"yyyy-MM-dd", "2015-03-02 00:00:00.000"},
      {u"2015-04-31", u"yyyy-MM-dd", "2015-05-01 00:00:00.000"},
      {u"2015-03-00", u"yyyy-MM-dd", "2015-02-28 00:00:00.000"},
      {u"2015-03-32", u"yyyy-MM-dd", "null"},
      {u"2015-03-4a", u"yyyy-MM-dd", "null"},
      {u"2015年03月10日", u"yyyy年MM月dd日", "2015-03-10 00:00:00.000"},
      {u"15", u"yyyy", "1915-01-01 00:00:00.000"},
      {u"69", u"yyyy", "1969-01-01 00:00:00.000"},
      {u"70", u"yyyy", "2070-01-01 00:00:00.000"},
      {u"85", u"yyyy", "2085-01-01 00:00:00.000"},
      {u"201", u"yyyy", "null"},
      {u"2", u"yyyy", "null"},
      {u"20a5", u"yyyy", "null"},
      {u"２０１５", u"yyyy", "null"},                       // only ASCII digits
      {u"0099", u"yyyy", "0099-01-01 00:00:00.000"},        // four digits are the year as written
      {u"03-10", u"MM-dd", "2016-03-10 00:00:00.000"},      // the current year
      {u"2015-03-10 08:30", u"yyyy-MM-dd  HH:mm", "null"},  // the hour collects "8:"
      {u"2015-03-10  08:30", u"yyyy-MM-dd  HH:mm", "2015-03-10 08:30:00.000"},
      {u"2015-03-05 23:59:59", u"yyyy-MM-dd HH:mm:ss", "2015-03-05 23:59:59.000"},
      {u"2015-03-05 24:00:00", u"yyyy-MM-dd HH:mm:ss", "null"},
      {u"2015-03-05 08:60:00", u"yyyy-MM-dd HH:mm:ss", "null"},
      {u"2015-03-05 08:00:60", u"yyyy-MM-dd HH:mm:ss", "null"},
      {u"2015-03-05 08:07:09.045", u"yyyy-MM-dd HH:mm:ss.SSS", "2015-03-05 08:07:09.045"},
      {u"2015-03-05 08:07:09.45", u"yyyy-MM-dd HH:mm:ss.SSS", "null"},
      {u"", u"yyyy-MM-dd", "null"},
      {u"2015-03-05", u"", "null"},
      {u"anything", u"--", "2016-01-01 00:00:00.000"},  // no field: all defaults
  };
  // Fields are cut from the text at the positions of their letters. For "2015-3-5" the MM
  // positions hold "3-", which is no number, so the whole read fails. Month 0 and day 0 are
  // accepted and run back, so 2015-00-10 is 10 December 2014, and a day up to 31 that the month
  // lacks runs on, but month 13 and day 32 are refused.
  for (const auto& c : cases)
    EXPECT_EQ(show(DateUtil::unformatDate(c.text, c.format)), c.date) << toUtf8(c.text);
}

TEST(DateUtilUnformat, GivesBackWhatFormatWrote) {
  // Compares texts, not dates, because a short pattern loses fields: under yyyy the date comes
  // back as 1 January 2015, which still writes "2015".
  for (const Value& date : DateUtil::dateFormatList()->source()->items) {
    const std::u16string format = date.asString();
    const Value d = local(2015, 11, 28, 21, 45);
    const std::u16string text = DateUtil::formatDate(d, format);
    EXPECT_EQ(DateUtil::formatDate(DateUtil::unformatDate(text, format), format), text);
  }
}

TEST(DateUtil, DateFormatListHoldsTheDesignersElevenPatterns) {
  const auto& list = DateUtil::dateFormatList();
  const char16_t* expected[] = {
      u"yyyy",
      u"yyyy-MM",
      u"yyyy-MM-dd",
      u"yyyy/MM",
      u"yyyy/MM/dd",
      u"yyyy年MM月",
      u"yyyy年MM月dd日",
      u"yyyy-MM-dd  HH:mm",
      u"yyyy/MM/dd  HH:mm",
      u"yyyy-MM-dd HH:mm:ss",
      u"yyyy/MM/dd  HH:mm:ss",
  };
  // Stops the test on a wrong length, since the loop below would otherwise index past the end of
  // expected.
  ASSERT_EQ(list->length(), static_cast<int32_t>(std::size(expected)));
  for (int32_t i = 0; i < list->length(); ++i)
    EXPECT_EQ(list->getItemAt(i).asString(), expected[i]);
  // A second call gives the same list, not a fresh copy, so callers share it.
  EXPECT_EQ(DateUtil::dateFormatList(), list);
}

TEST(DateUtil, MonthLengthsFollowTheLeapYearRule) {
  struct Case {
    double year, month;
    int days;
  } cases[] = {
      {2000, 2, 29},  {2016, 2, 29}, {1900, 2, 28}, {2015, 2, 28}, {2015, 1, 31},
      {2015, 4, 30},  {2015, 7, 31}, {2015, 8, 31}, {2015, 9, 30}, {2015, 12, 31},
      {2015, 14, 29}, {2016, 0, 31},  // months beyond the year run into the neighbours
  };
  // 1900 is divisible by 100 but not by 400 and has no leap day, while 2000 has one. Month 14 of
  // 2015 is February 2016 with 29 days, and month 0 of 2016 is December 2015.
  for (const auto& c : cases)
    EXPECT_EQ(DateUtil::getDayNumberOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  EXPECT_EQ(DateUtil::getDayNumberOfMonth(kNaN, 2), 0);

  const auto lengths = DateUtil::getMonthDayNumber(2016);
  const int expected[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  ASSERT_EQ(lengths->size(), 12u);
  // Entry i belongs to month i + 1, so February's 29 days stand at index 1.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(lengths->at(i).toNumber(), expected[i]);
}

TEST(DateUtil, WeekDayAsNumberOrName) {
  // Without a type argument the result is a number counted from Sunday as 0, so Tuesday is 2.
  EXPECT_EQ(DateUtil::getCaculateWeekDay(2015, 3, 10).toNumber(), 2);
  EXPECT_EQ(DateUtil::getCaculateWeekDay(2015, 3, 10, u"String").asString(), u"星期二");
  const char16_t* names[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                             u"星期四", u"星期五", u"星期六"};
  for (int day = 8; day <= 14; ++day) {  // 8 March 2015 was a Sunday
    EXPECT_EQ(DateUtil::getCaculateWeekDay(2015, 3, day, u"int").toNumber(), day - 8);
    EXPECT_EQ(DateUtil::getCaculateWeekDay(2015, 3, day, u"String").asString(), names[day - 8]);
  }
  // 2015 has no 29 February. The day runs on to 1 March, a Sunday.
  EXPECT_EQ(DateUtil::getCaculateWeekDay(2015, 2, 29).toNumber(), 0);  // 1 March
  // A NaN field gives NaN in the number form and empty text in the name form.
  EXPECT_TRUE(std::isnan(DateUtil::getCaculateWeekDay(kNaN, 3, 10).toNumber()));
  EXPECT_EQ(DateUtil::getCaculateWeekDay(2015, kNaN, 10, u"String").asString(), u"");
}

TEST(DateUtil, DayArithmeticAddsFixedSpansOf24Hours) {
  const Value d = local(2015, 3, 10, 8, 30);
  EXPECT_EQ(show(DateUtil::dateArithmetic(d, u"+", 1)), "2015-03-11 08:30:00.000");
  // One and a half days are 36 hours, so the time of day moves as well: from 08:30 on the 10th
  // back to 20:30 on the 8th.
  EXPECT_EQ(show(DateUtil::dateArithmetic(d, u"-", 1.5)), "2015-03-08 20:30:00.000");
  // The span crosses 29 February 2016, so 365 days end on 9 March and not on 10 March.
  EXPECT_EQ(show(DateUtil::dateArithmetic(d, u"+", 365)), "2016-03-09 08:30:00.000");
  // An unknown rule returns the date unchanged, with its time of day.
  EXPECT_EQ(show(DateUtil::dateArithmetic(d, u"*", 3)), "2015-03-10 08:30:00.000");
  // Across the start of daylight-saving time the local clock moves by the change.
  EXPECT_EQ(show(DateUtil::dateArithmetic(local(1986, 5, 3, 12), u"+", 1)),
            "1986-05-04 13:00:00.000");
  EXPECT_EQ(show(DateUtil::dateArithmetic(Value::null(), u"+", 1)), "null");
  EXPECT_EQ(show(DateUtil::dateArithmetic(d, u"+", kNaN)), "null");
  // 1e9 days are 8.64e16 ms, too far out for a date, so the result is null as it is for NaN.
  EXPECT_EQ(show(DateUtil::dateArithmetic(d, u"+", 1e9)), "null");
}

// Unlike day arithmetic, this moves the month field, keeps the day number and drops the time of
// day, even for 0 months or an unknown rule. A day the target month lacks runs on: 31 January plus
// one month is 31 February 2015, which becomes 3 March.
TEST(DateUtil, MonthArithmeticKeepsTheDayAtMidnight) {
  struct Case {
    Value date;
    const char16_t* rule;
    double months;
    const char* result;
  } cases[] = {
      {local(2015, 11, 15, 18, 20), u"+", 3, "2016-02-15 00:00:00.000"},
      {local(2015, 3, 15), u"-", 3, "2014-12-15 00:00:00.000"},
      {local(2015, 1, 31), u"+", 1, "2015-03-03 00:00:00.000"},
      {local(2015, 1, 31), u"+", 24, "2017-01-31 00:00:00.000"},
      {local(2015, 12, 31), u"+", 0, "2015-12-31 00:00:00.000"},
      {local(2015, 12, 1), u"+", 1, "2016-01-01 00:00:00.000"},
      {local(2015, 1, 1), u"-", 1, "2014-12-01 00:00:00.000"},
      {local(2015, 1, 1), u"-", 13, "2013-12-01 00:00:00.000"},
      {local(2015, 6, 1), u"-", 30, "2012-12-01 00:00:00.000"},
      {local(2015, 3, 31), u"-", 1, "2015-03-03 00:00:00.000"},
      {local(2015, 3, 15), u"+", -3, "2014-12-15 00:00:00.000"},  // negative: the other way
      {local(2015, 3, 15), u"-", -14, "2016-05-15 00:00:00.000"},
      {local(2015, 3, 15), u"+", 2.9, "2015-05-15 00:00:00.000"},  // whole months
      {local(2015, 3, 15, 9), u"?", 5, "2015-03-15 00:00:00.000"},
      {Value::null(), u"+", 1, "null"},
      {local(2015, 3, 15), u"+", kNaN, "null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(show(DateUtil::dateArithmeticForMonthNum(c.date, c.rule, c.months)), c.result)
        << show(c.date) << " " << toUtf8(c.rule) << c.months;
}

// A month counts once its day is reached. From 10 March 2014 to 9 March 2015 the months differ by
// 12, but day 9 is before day 10, so 11 are full and the days are 9 - 10 + 30 = 29.
TEST(DateUtil, AgeInMonthsAndAsText) {
  struct Case {
    Value birthday, now;
    int months;
    const char* withDays;
    const char* withoutDays;
  } cases[] = {
      {local(2014, 3, 10), local(2015, 3, 10), 12, "1岁", "1岁"},
      {local(2014, 3, 10), local(2015, 3, 9), 11, "11个月+29天", "11个月"},
      {local(2015, 3, 10), local(2015, 3, 25), 0, "15天", "0岁"},
      {local(2015, 3, 10), local(2015, 3, 10), 0, "0岁", "0岁"},
      {local(2015, 3, 10), local(2015, 5, 10), 2, "2个月", "2个月"},
      {local(2015, 3, 10), local(2015, 5, 12), 2, "2个月+2天", "2个月"},
      {local(2015, 1, 31), local(2015, 3, 1), 1, "1个月", "1个月"},  // 30-day borrowed month
      {local(2013, 1, 31), local(2015, 3, 1), 25, "2岁+1个月", "2岁"},
      {local(2013, 1, 10), local(2015, 6, 20), 29, "2岁+5个月", "2岁"},
      {local(2013, 1, 10), local(2015, 1, 25), 24, "2岁", "2岁"},  // days never from a year on
      {local(2015, 3, 20), local(2015, 3, 10), -1, "0岁", "0岁"},  // not born yet
  };
  // From 12 months on the text shows years plus leftover months: 25 months are 2 * 12 + 1. Passing
  // false leaves out the smaller part, days below a year and months above it. An age under one
  // month then reads "0岁", as does a birthday still to come.
  for (const auto& c : cases) {
    EXPECT_EQ(DateUtil::getMonthAge(c.birthday, c.now), c.months) << show(c.birthday);
    EXPECT_EQ(toUtf8(DateUtil::getAgeText(c.birthday, c.now)), c.withDays) << show(c.birthday);
    EXPECT_EQ(toUtf8(DateUtil::getAgeText(c.birthday, c.now, false)), c.withoutDays);
  }
  // A missing date gives 0 months, the same number as for a newborn. The text tells them apart:
  // empty for a missing date, "0岁" for a newborn.
  EXPECT_EQ(DateUtil::getMonthAge(Value::null(), local(2015, 3, 10)), 0);
  EXPECT_EQ(DateUtil::getMonthAge(local(2015, 3, 10), Value::null()), 0);
  EXPECT_EQ(DateUtil::getAgeText(Value::null(), local(2015, 3, 10)), u"");
  EXPECT_EQ(DateUtil::getAgeText(local(2015, 3, 10), Value()), u"");

  EXPECT_EQ(DateUtil::getAgeTextForDateString(u"2014-03-10 00:00:00", u"2015-03-09 12:00:00"),
            u"11个月+29天");
  EXPECT_EQ(
      DateUtil::getAgeTextForDateString(u"2014-03-10 00:00:00", u"2015-03-09 12:00:00", false),
      u"11个月");
  // The birthday has a one-digit month, which does not read by position, and one unreadable date
  // is enough to empty the text.
  EXPECT_EQ(DateUtil::getAgeTextForDateString(u"2014-3-10", u"2015-03-09 12:00:00"), u"");
}

// Today and yesterday go by calendar day, not by elapsed hours: 09:05 on 9 June is "昨天" at 08:00
// on 10 June, though less than 24 hours have passed. These two show the time and ignore the
// format. Other dates of the current year use the format without its year part, and dates of
// another year use it whole. Yesterday is tested before the year, so 31 December is still "昨天" on
// 1 January.
TEST(DateUtil, RelativeDayText) {
  struct Case {
    Value now;
    Value date;
    const char16_t* format;
    const char* text;
  } cases[] = {
      {local(2015, 6, 10, 18), local(2015, 6, 10, 10, 5), u"yyyy-MM-dd", "今天10:05"},
      {local(2015, 6, 10, 0, 0, 1), local(2015, 6, 10, 0, 0), u"yyyy-MM-dd", "今天00:00"},
      {local(2015, 6, 10, 8), local(2015, 6, 9, 9, 5), u"yyyy-MM-dd", "昨天09:05"},
      {local(2015, 3, 1, 8), local(2015, 2, 28, 23, 59), u"yyyy-MM-dd", "昨天23:59"},
      {local(2016, 3, 1, 8), local(2016, 2, 29, 7), u"yyyy-MM-dd", "昨天07:00"},
      {local(2016, 1, 1, 8), local(2015, 12, 31, 8), u"yyyy-MM-dd", "昨天08:00"},
      {local(2015, 6, 10), local(2015, 3, 8, 12), u"yyyy-MM-dd", "03-08"},
      {local(2015, 6, 10), local(2015, 6, 11, 12), u"yyyy-MM-dd", "06-11"},  // tomorrow
      {local(2015, 6, 10), local(2015, 3, 8, 12), u"yyyy年MM月dd日", "03月08日"},
      {local(2015, 6, 10), local(2014, 3, 8, 12), u"yyyy-MM-dd", "2014-03-08"},
      {local(2015, 1, 1, 8), local(2014, 12, 30, 8), u"yyyy-MM-dd", "2014-12-30"},
  };
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so each case sees its own current time.
    ClockAt clock(c.now);
    EXPECT_EQ(toUtf8(DateUtil::getDateText(c.date, c.format)), c.text) << show(c.date);
  }
  ClockAt clock(local(2015, 3, 1, 8));
  EXPECT_EQ(DateUtil::getDateText(Value::null()), u"");
  EXPECT_EQ(DateUtil::getDateText(local(2015, 2, 8)), u"02-08");
  EXPECT_EQ(DateUtil::getDateTextForDateString(u"2015-02-28 23:59:00"), u"昨天23:59");
  // Text without a time part is read as midnight.
  EXPECT_EQ(DateUtil::getDateTextForDateString(u"2015-02-28"), u"昨天00:00");
  // A time that is present but out of range spoils the whole text; it does not fall back to the
  // date part.
  EXPECT_EQ(DateUtil::getDateTextForDateString(u"2015-02-28 24:00:00"), u"");
  EXPECT_EQ(DateUtil::getDateTextForDateString(u""), u"");
  EXPECT_EQ(DateUtil::getDateMonthAndDay(local(2014, 3, 8, 23, 59)), u"03-08");
  EXPECT_EQ(DateUtil::getDateMonthAndDay(Value::null()), u"");
}

TEST(DateUtilNumbers, NumbersByPrecision) {
  const Value d = local(2015, 3, 10, 12);
  // The year number adds the month counted from 0 as twelfths, then the day as a 31st of a
  // twelfth. For 10 March that is 2/12 + 10/31/12.
  EXPECT_DOUBLE_EQ(DateUtil::getYearNum(d), 2015 + 2.0 / 12 + 10.0 / 31 / 12);
  // The month number is year * 12 plus the month from 0, plus the day with its time of day divided
  // by the length of the month. Noon on 10 March gives 10.5/31; 06:00 on 14 February 2016 gives
  // 14.25/29.
  EXPECT_DOUBLE_EQ(DateUtil::getMonthNum(d), 2015 * 12 + 2 + (10 + 0.5) / 31);
  EXPECT_DOUBLE_EQ(DateUtil::getMonthNum(local(2016, 2, 14, 6)), 2016 * 12 + 1 + 14.25 / 29);
  const double t = d.asDate().time;
  EXPECT_DOUBLE_EQ(DateUtil::getDayNum(d), t / 86400000);
  EXPECT_DOUBLE_EQ(DateUtil::getHourNum(d), t / 3600000);
  EXPECT_DOUBLE_EQ(DateUtil::getMinutesNum(d), t / 60000);
  EXPECT_DOUBLE_EQ(DateUtil::getSecondsNum(d), t / 1000);
  EXPECT_EQ(DateUtil::getMillisecondsNum(d), t);
  // Midnight at the start of 1970 in Shanghai is 16:00 UTC the day before.
  EXPECT_DOUBLE_EQ(DateUtil::getDayNum(local(1970, 1, 1)), -1.0 / 3);

  struct Case {
    const char16_t* precision;
    double number;
  } cases[] = {
      {u"y", DateUtil::getYearNum(d)},    {u"M", DateUtil::getMonthNum(d)},
      {u"d", DateUtil::getDayNum(d)},     {u"H", DateUtil::getHourNum(d)},
      {u"m", DateUtil::getMinutesNum(d)}, {u"s", DateUtil::getSecondsNum(d)},
  };
  for (const auto& c : cases) EXPECT_EQ(DateUtil::getDateNum(d, c.precision), c.number);
  // Precision must be a single known letter. Milliseconds have a function of their own but no
  // letter here, so S gives NaN like an unknown one.
  for (const char16_t* other : {u"S", u"x", u"", u"yy"})
    EXPECT_TRUE(std::isnan(DateUtil::getDateNum(d, other))) << toUtf8(other);
  EXPECT_TRUE(std::isnan(DateUtil::getDateNum(Value::null(), u"d")));
  EXPECT_TRUE(std::isnan(DateUtil::getYearNum(Value::null())));

  // Within one precision, later dates give larger numbers, across month ends too.
  EXPECT_LT(DateUtil::getMonthNum(local(2015, 1, 31, 23)),
            DateUtil::getMonthNum(local(2015, 2, 1)));
  // 31 December 2015 comes to 2015 + 11/12 + 1/12, about 2016, and 1 January 2016 to about
  // 2016.0027, so the order holds by less than a day's step past the year end.
  EXPECT_LT(DateUtil::getYearNum(local(2015, 12, 31)), DateUtil::getYearNum(local(2016, 1, 1)));
}

// Letter case matters, since M is the month and m the minute, and s the second and S the
// millisecond.
TEST(DateUtilNumbers, PrecisionIsTheFinestLetterOfThePattern) {
  struct Case {
    const char16_t* format;
    const char16_t* precision;  // null: none
  } cases[] = {
      {u"yyyy-MM-dd", u"d"},
      {u"HH:mm", u"m"},
      {u"yyyy年", u"y"},
      {u"yyyy-MM", u"M"},
      {u"yyyy-MM-dd HH:mm:ss", u"s"},
      {u"ss.SSS", u"S"},
      {u"dd HH", u"H"},
      {u"--", nullptr},
      {u"", nullptr},
  };
  for (const auto& c : cases) {
    const Value p = DateUtil::getPrecision(c.format);
    // A pattern without a field letter must give a null value, so it is checked apart from the
    // text comparison.
    if (c.precision == nullptr) {
      EXPECT_TRUE(p.isNull()) << toUtf8(c.format);
    } else {
      EXPECT_EQ(p.asString(), c.precision) << toUtf8(c.format);
    }
  }
}

TEST(DateUtilNumbers, NumbersTurnBackIntoDates) {
  // Year and month numbers take their missing finer fields from now. The 31st is chosen because
  // some months lack it.
  ClockAt clock(local(2015, 3, 31, 8, 7, 9));
  const std::u16string f = u"yyyy-MM-dd HH:mm:ss";
  EXPECT_EQ(DateUtil::numToDateString(2020, u"y", f), u"2020-03-31 08:07:09");
  // The fraction of a year number is dropped, not turned into months.
  EXPECT_EQ(DateUtil::numToDateString(2020.9, u"y", u"yyyy"), u"2020");
  // The day of now that the month lacks runs on into the next month.
  EXPECT_EQ(DateUtil::numToDateString(2016 * 12 + 5, u"M", f), u"2016-07-01 08:07:09");
  EXPECT_EQ(DateUtil::numToDateString(2016 * 12 + 5.4, u"M", f), u"2016-07-01 08:07:09");
  EXPECT_EQ(DateUtil::numToDateString(2016 * 12 + 0, u"M", u"yyyy-MM"), u"2016-01");
  // For d, H, m and s the number keeps its fraction, so even a day number brings back the time to
  // the second. The dates include one before 1970, whose numbers are negative, and a leap day.
  for (const Value& d :
       {local(2015, 3, 10), local(1960, 7, 1, 13, 30), local(2040, 2, 29, 23, 59, 58)}) {
    for (const char16_t* p : {u"d", u"H", u"m", u"s"}) {
      EXPECT_EQ(DateUtil::numToDateString(DateUtil::getDateNum(d, p), p, f),
                DateUtil::formatDate(d, f))
          << show(d) << toUtf8(p);
    }
  }
  for (const char16_t* other : {u"S", u"x", u""})
    EXPECT_EQ(DateUtil::numToDateString(16504, other, f), u"") << toUtf8(other);
  EXPECT_EQ(DateUtil::numToDateString(kNaN, u"d", f), u"");
}

TEST(DateUtilNumbers, MinAndMaxOverRecords) {
  auto minMax = [](const Value& arr, const char16_t* format) {
    auto r = DateUtil::getMinAndMaxByField(arr, u"day", format);
    return std::make_pair(r->get(u"min").toNumber(), r->get(u"max").toNumber());
  };
  // With nothing to count, min stays at DBL_MAX and max at -DBL_MAX. A caller can recognise this
  // by min being greater than max.
  for (const Value& empty : {Value(Array::make()), Value::null(), Value(u"text")}) {
    const auto [min, max] = minMax(empty, u"yyyy-MM-dd");
    EXPECT_EQ(min, DBL_MAX);
    EXPECT_EQ(max, -DBL_MAX);
  }

  const Value records = Value(Array::make({
      Value(Record::make({{u"day", u"2015-03-10"}})),
      Value(Record::make({{u"day", u"2015-3-1"}})),        // does not read: skipped
      Value(Record::make({{u"other", u"2000-01-01"}})),    // no key: skipped
      Value::null(),                                       // null item: skipped
      Value(Record::make({{u"day", Value::null()}})),      // null value: skipped
      Value(Record::make({{u"day", local(2015, 3, 2)}})),  // a date counts as it is
      Value(Record::make({{u"day", u"2015-04-01"}})),
  }));
  // The skipped records would show if they were counted: 2015-3-1 and 2000-01-01 are both earlier
  // than the expected minimum of 2 March, which comes from the item holding a date instead of
  // text.
  const auto [min, max] = minMax(records, u"yyyy-MM-dd");
  EXPECT_DOUBLE_EQ(min, DateUtil::getDayNum(local(2015, 3, 2)));
  EXPECT_DOUBLE_EQ(max, DateUtil::getDayNum(local(2015, 4, 1)));

  const Value months = Value(Array::make({
      Value(Record::make({{u"day", u"2015-03"}})),
      Value(Record::make({{u"day", u"2014-11"}})),
  }));
  // The pattern sets the unit as well as the reading: yyyy-MM gives month numbers, and a text
  // without a day counts as the first of its month.
  const auto [minMonth, maxMonth] = minMax(months, u"yyyy-MM");
  EXPECT_DOUBLE_EQ(minMonth, DateUtil::getMonthNum(local(2014, 11, 1)));
  EXPECT_DOUBLE_EQ(maxMonth, DateUtil::getMonthNum(local(2015, 3, 1)));

  const Value old = Value(Array::make({
      Value(Record::make({{u"day", u"1961-05-01"}})),
      Value(Record::make({{u"day", u"1969-12-31"}})),
  }));
  const auto [minOld, maxOld] = minMax(old, u"yyyy-MM-dd");
  // Days before 1970 have negative numbers, so the search for the maximum must start below them.
  // Starting from 0 would leave max at 0.
  EXPECT_LT(minOld, 0);
  EXPECT_LT(maxOld, 0);
  EXPECT_LT(minOld, maxOld);

  // A pattern without a precision letter counts nothing.
  const auto [minNone, maxNone] = minMax(records, u"----");
  // Even the item that already holds a date is left out, because without a precision there is no
  // unit to express it in.
  EXPECT_EQ(minNone, DBL_MAX);
  EXPECT_EQ(maxNone, -DBL_MAX);
}

}  // namespace
