#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Value.h"

namespace orvo::framework {
class ArrayList;
}

namespace orvo::framework::tools {

// Dates to text and back, and the calendar operations the app's date fields, lists and
// schedules use. Dates are date values read through their local-time fields in the device's
// time zone; a date parameter takes a date value, and null (or any value that is not a
// date, or a date whose time value is NaN) counts as no date. Patterns are made of the
// letters y (year), M (month), d (day of the month), H (hour 0-23), m (minute), s (second)
// and S (millisecond); every other character stands for itself. Months passed as numbers
// count from 1 for January.
class DateUtil {
 public:
  static constexpr std::u16string_view kDefaultFormat = u"yyyy-MM-dd HH:mm:ss";

  // The date written by the pattern in local time; "" for no date. Letter runs are written
  // as digits filled with zeros to the run's length ("yy" is the year's last two digits; a
  // run of S the leading digits of the fraction of a second).
  static std::u16string formatDate(const platform::value::Value& date,
                                   std::u16string_view format = kDefaultFormat);
  // formatDate of the date whose time value is `date` (milliseconds).
  static std::u16string formatMilliseconds(double date,
                                           std::u16string_view format = kDefaultFormat);
  // Reads `valueString` position by position against the pattern (the text's character at
  // each pattern letter goes to that letter's field; other characters are skipped, not
  // compared). A field that does not read answers null; missing fields take the current
  // year, January, day 1 and 00:00:00.000. An empty text or pattern answers null.
  static platform::value::Value unformatDate(std::u16string_view valueString,
                                             std::u16string_view format);

  // The eleven patterns the designer offers for date fields: one list, built once and shared.
  static const std::shared_ptr<ArrayList>& dateFormatList();

  // `date` moved by dayNum fixed spans of 24 hours forward (rule "+") or back (rule "-");
  // any other rule keeps it. Null for no date or a non-finite result.
  static platform::value::Value dateArithmetic(const platform::value::Value& date,
                                               std::u16string_view rule, double dayNum);
  // The date monthNum whole months later ("+") or earlier ("-"), at 00:00 of the same day
  // of the month; a day the target month lacks runs on into the next month. A negative
  // monthNum moves the other way. Null for no date.
  static platform::value::Value dateArithmeticForMonthNum(const platform::value::Value& date,
                                                          std::u16string_view rule,
                                                          double monthNum);

  // The twelve month lengths of `year`, January first.
  static std::shared_ptr<platform::value::Array> getMonthDayNumber(double year);
  // The length of month `month` (1 to 12; others run on into the neighbouring years) of
  // `year`.
  static int getDayNumberOfMonth(double year, double month);
  // The week day of the local date y-m-d: 0 (Sunday) to 6 when resultType is "int",
  // otherwise its name ("星期日" to "星期六"). NaN or "" for an invalid date.
  static platform::value::Value getCaculateWeekDay(double y, double m, double d,
                                                   std::u16string_view resultType = u"int");

  // Whole months from birthday to nowDate; 0 when either is missing.
  static int getMonthAge(const platform::value::Value& birthday,
                         const platform::value::Value& nowDate);
  // A child's age as text: «3个月+5天», «5天», «2岁+1个月», «2岁», "0岁"; days only under one
  // year and only with hasDay. "" when either date is missing.
  static std::u16string getAgeText(const platform::value::Value& birthday,
                                   const platform::value::Value& nowDate, bool hasDay = true);
  // getAgeText of both texts read with "yyyy-MM-dd HH:mm:ss".
  static std::u16string getAgeTextForDateString(std::u16string_view birthday,
                                                std::u16string_view nowDate, bool hasDay = true);

  // The relative day label of a list: «今天09:05», «昨天23:59», the date without its first
  // five characters in the current year (with the default pattern "MM-dd"), the whole date
  // in another year. "" for no date.
  static std::u16string getDateText(const platform::value::Value& date,
                                    std::u16string_view formatString = u"yyyy-MM-dd");
  // getDateText of the text read with "yyyy-MM-dd HH:mm:ss"; "" when it does not read.
  static std::u16string getDateTextForDateString(std::u16string_view date,
                                                 std::u16string_view formatString = u"yyyy-MM-dd");
  // "MM-dd" of the date; "" for no date.
  static std::u16string getDateMonthAndDay(const platform::value::Value& date);

  // The date as one number at a precision, so that dates of one pattern compare and range
  // as numbers. NaN for no date.
  static double getYearNum(const platform::value::Value& date);
  static double getMonthNum(const platform::value::Value& date);
  static double getDayNum(const platform::value::Value& date);
  static double getHourNum(const platform::value::Value& date);
  static double getMinutesNum(const platform::value::Value& date);
  static double getSecondsNum(const platform::value::Value& date);
  static double getMillisecondsNum(const platform::value::Value& date);
  // The number of the precision letter "y", "M", "d", "H", "m" or "s"; NaN for any other.
  static double getDateNum(const platform::value::Value& date, std::u16string_view precision);
  // The finest pattern letter in the pattern (tested S, s, m, H, d, M, y), or null.
  static platform::value::Value getPrecision(std::u16string_view format);
  // The inverse of getDateNum, written with the pattern: "y" and "M" set the year (and
  // month) of now, the finer letters take num as a count of days, hours, minutes or
  // seconds since 1970. "" for any other letter.
  static std::u16string numToDateString(double num, std::u16string_view precision,
                                        std::u16string_view format);
  // {min, max} of the numbers at the pattern's precision of the `field` values of the
  // records of `arr` that read with the pattern (a value that is already a date counts as
  // it is). Starts from min = the largest finite double and max = its negative, which are
  // the answer when nothing counts.
  static std::shared_ptr<platform::value::Record> getMinAndMaxByField(
      const platform::value::Value& arr, std::u16string_view field, std::u16string_view format);
};

}  // namespace orvo::framework::tools
