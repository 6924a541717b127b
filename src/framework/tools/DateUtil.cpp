/*
 * Turns date values into text, numbers and shifted dates, and reads text back into dates. Date
 * parameters pass a check that rejects non-dates and NaN times; calendar operations then split the
 * time into local fields, compute on those, and write text or build a new time. Months count from
 * 0 in LocalFields and LocalTime::make but from 1 in parameters and text, hence the steps of one
 * throughout. The current moment comes from OrvoSystem::serverTime(). Failure travels inside as
 * NaN and leaves as null, an empty text, 0 or NaN, depending on the method.
 */
#include "framework/tools/DateUtil.h"

#include "framework/ArrayList.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "framework/system/OrvoSystem.h"
#include "platform/system/LocalTime.h"
#include "platform/value/Instance.h"
#include "platform/value/NumberText.h"

namespace orvo::framework::tools {

using platform::system::LocalFields;
using platform::system::LocalTime;
using platform::value::Array;
using platform::value::Date;
using platform::value::numberToString;
using platform::value::Record;
using platform::value::Value;

namespace {

// A fixed span of 24 hours; a local day on which the clocks change is longer or shorter than this.
constexpr double kMsPerDay = 86400000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Indexed by the week day of LocalFields, so Sunday must stay first.
const char16_t* const kWeekDayNames[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                         u"星期四", u"星期五", u"星期六"};

// The time value of a date parameter; false for no date.
bool timeOf(const Value& date, double& time) {
  // On false, `time` is either untouched or NaN, so callers must test the result before using it.
  if (!date.isDate()) return false;
  time = date.asDate().time;
  return !std::isnan(time);
}

// Keeps a NaN time from reaching callers inside a date value: they get null instead.
Value dateOrNull(double time) { return std::isnan(time) ? Value::null() : Value(Date{time}); }

// Must list the same letters as the switch in writeField: a letter accepted here without a case
// there would be written as the fraction of a second.
bool isPatternLetter(char16_t c) {
  return c == u'y' || c == u'M' || c == u'd' || c == u'H' || c == u'm' || c == u's' || c == u'S';
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A whole number in decimal, filled with zeros on the left to `width` digits.
std::u16string padded(double n, size_t width) {
  // The sign is set aside while padding and does not count towards the width: -5 at width 4 gives
  // "-0005".
  std::u16string digits = numberToString(std::fabs(n));
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return n < 0 ? u"-" + digits : digits;
}

std::u16string writeField(char16_t letter, size_t count, const LocalFields& f) {
  switch (letter) {
    case u'y':
      // "yy" is the year's last two digits; other counts are the whole year, padded.
      if (count == 2) return padded(std::fmod(std::fabs(f.year), 100), 2);
      return padded(f.year, count);
    case u'M':
      return padded(f.month + 1, count);
    case u'd':
      return padded(f.date, count);
    case u'H':
      return padded(f.hours, count);
    case u'm':
      return padded(f.minutes, count);
    case u's':
      return padded(f.seconds, count);
    default: {  // S: the leading `count` digits of the fraction of the second
      // Padding to three digits first gives each digit its decimal place: 7 ms is "007", so "S"
      // writes "0", "SSS" writes "007" and "SSSSS" writes "00700".
      std::u16string fraction = padded(f.milliseconds, 3);
      if (count < 3) return fraction.substr(0, count);
      return fraction + std::u16string(count - 3, u'0');
    }
  }
}

// Two characters: a first from '0' to `firstMax` and a second digit, the second at most
// `secondMaxAtTop` when the first is `firstMax`.
bool twoDigits(const std::u16string& s, char16_t firstMax, char16_t secondMaxAtTop, double& out) {
  // The limit on the second digit applies just at the top first digit. With '2' and '3', as for
  // hours, "19" and "23" pass while "24" and "30" fail. `out` is set on success alone.
  if (s.size() != 2 || s[0] < u'0' || s[0] > firstMax || !isDigit(s[1])) return false;
  if (s[0] == firstMax && s[1] > secondMaxAtTop) return false;
  out = (s[0] - u'0') * 10 + (s[1] - u'0');
  return true;
}

// True for an empty text as well, so callers check the length themselves.
bool allDigits(const std::u16string& s) {
  for (char16_t c : s)
    if (!isDigit(c)) return false;
  return true;
}

// Expects digits only; callers run allDigits first, since any other character would add a
// meaningless amount.
double digitsValue(const std::u16string& s) {
  double v = 0;
  for (char16_t c : s) v = v * 10 + (c - u'0');
  return v;
}

double truncated(double n) { return std::isfinite(n) ? std::trunc(n) : n; }

// Whether an item of a list holds the key: a record's own key or an instance's property.
bool holdsKey(const Value& item, std::u16string_view key) {
  // Asking for the key first lets a caller tell an item without the field from one whose field is
  // null.
  if (auto r = item.asRecord()) return r->has(key);
  if (auto i = item.asInstance()) return i->hasProperty(key);
  return false;
}

}  // namespace

std::u16string DateUtil::formatDate(const Value& date, std::u16string_view format) {
  double time = 0;
  if (!timeOf(date, time)) return u"";
  const LocalFields f = LocalTime::fields(time);
  // A finite time can still lie beyond the range of dates, in which case the fields come back as
  // NaN and there is nothing to write.
  if (std::isnan(f.year)) return u"";
  std::u16string out;
  for (size_t i = 0; i < format.size();) {
    const char16_t c = format[i];
    size_t run = 1;
    if (isPatternLetter(c)) {
      while (i + run < format.size() && format[i + run] == c) ++run;
      out += writeField(c, run, f);
    } else {
      out += c;
    }
    // Skips the whole run of a pattern letter at once, so "MM" is one field of width 2; for other
    // characters the run is 1 and repeated literals are copied one by one.
    i += run;
  }
  return out;
}

std::u16string DateUtil::formatMilliseconds(double date, std::u16string_view format) {
  return formatDate(Value(Date{date}), format);
}

Value DateUtil::unformatDate(std::u16string_view valueString, std::u16string_view format) {
  if (valueString.empty() || format.empty()) return Value::null();
  std::u16string year, month, day, hour, minute, second, millisecond;
  // Only the common length is read. "2024-05" against "yyyy-MM-dd" leaves the day empty, so it
  // takes its default, while "2024-05-1" collects a one-character day and is refused below.
  const size_t n = std::min(valueString.size(), format.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = valueString[i];
    switch (format[i]) {
      case u'y':
        year += c;
        break;
      case u'M':
        month += c;
        break;
      case u'd':
        day += c;
        break;
      case u'H':
        hour += c;
        break;
      case u'm':
        minute += c;
        break;
      case u's':
        second += c;
        break;
      case u'S':
        millisecond += c;
        break;
      default:
        break;  // a literal of the pattern: the text's character is not compared
    }
  }

  double y = 0;
  if (year.empty()) {
    // Without a year in the pattern or text, the year is that of the server's time seen in local
    // fields.
    y = LocalTime::fields(system::OrvoSystem::serverTime()).year;
  } else if (year.size() == 2 && allDigits(year)) {
    const double two = digitsValue(year);
    y = two < 70 ? 1900 + two : 2000 + two;
  } else if (year.size() == 4 && allDigits(year)) {
    y = digitsValue(year);  // taken as written, "0099" included: the year 99
  } else {
    return Value::null();
  }
  double mo = 1, d = 1, h = 0, mi = 0, s = 0, ms = 0;
  // Fields that collected nothing keep the defaults above; a field with any character must be
  // complete. "2024-5-1" against "yyyy-MM-dd" collects "5-" as its month and gives null. Each
  // field is checked on its own, so the day's limit is 31 whatever the month.
  if (!month.empty() && !twoDigits(month, u'1', u'2', mo)) return Value::null();
  if (!day.empty() && !twoDigits(day, u'3', u'1', d)) return Value::null();
  if (!hour.empty() && !twoDigits(hour, u'2', u'3', h)) return Value::null();
  if (!minute.empty() && !twoDigits(minute, u'5', u'9', mi)) return Value::null();
  if (!second.empty() && !twoDigits(second, u'5', u'9', s)) return Value::null();
  if (!millisecond.empty()) {
    if (millisecond.size() != 3 || !allDigits(millisecond)) return Value::null();
    ms = digitsValue(millisecond);
  }
  return dateOrNull(LocalTime::make(y, mo - 1, d, h, mi, s, ms));
}

const std::shared_ptr<ArrayList>& DateUtil::dateFormatList() {
  // A function-local static, built on the first call. Callers get the same list object, so a
  // change made through it is seen by all of them. Spaces inside a pattern count, because
  // unformatDate pairs text and pattern by position.
  static const std::shared_ptr<ArrayList> list = ArrayList::make(Value(Array::of({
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
  })));
  return list;
}

Value DateUtil::dateArithmetic(const Value& date, std::u16string_view rule, double dayNum) {
  double time = 0;
  if (!timeOf(date, time)) return Value::null();
  if (rule == u"+") {
    // dayNum may hold a fraction: 0.5 moves the time by 12 hours. Across a clock change the local
    // hour of the result can differ from that of `date`.
    time += dayNum * kMsPerDay;
  } else if (rule == u"-") {
    time -= dayNum * kMsPerDay;
  }
  // Whole milliseconds, as every date holds; a result beyond the range of dates is no date.
  time = std::trunc(time);
  // The local fields serve only as the range test: a time they cannot express has a NaN year. A
  // NaN or infinite dayNum ends as null here too.
  return dateOrNull(std::isnan(LocalTime::fields(time).year) ? kNaN : time);
}

Value DateUtil::dateArithmeticForMonthNum(const Value& date, std::u16string_view rule,
                                          double monthNum) {
  double time = 0;
  if (!timeOf(date, time) || !std::isfinite(monthNum)) return Value::null();
  const LocalFields f = LocalTime::fields(time);
  double y = f.year;
  double m = f.month + 1;
  monthNum = std::trunc(monthNum);
  // Splits the move into whole years k and remaining months r, both with the sign of monthNum: 14
  // gives k = 1 and r = 2, -14 gives k = -1 and r = -2.
  const double k = std::trunc(monthNum / 12);
  const double r = monthNum - k * 12;
  if (rule == u"+") {
    y += k;
    // November 2024 plus 14: y is 2025 and 11 + 2 passes 12, so y becomes 2026 and m becomes -1,
    // which the addition below turns into 1, January 2026.
    if (m + r > 12) {
      y += 1;
      m -= 12;
    }
    m += r;
  } else if (rule == u"-") {
    y -= k;
    // Equality borrows a year too, since months start at 1 and m - r would be 0. February 2024
    // minus 14: y is 2023, 2 <= 2 makes it 2022 with m = 14, and 14 - 2 is December 2022.
    if (m <= r) {
      y -= 1;
      m += 12;
    }
    m -= r;
  }
  // A negative monthNum can leave m outside 1 to 12, and the day may not exist in the new month;
  // carrying both over is left to LocalTime::make. The time of day is not passed on, even when the
  // rule matched neither sign.
  return dateOrNull(LocalTime::make(y, m - 1, f.date));
}

std::shared_ptr<Array> DateUtil::getMonthDayNumber(double year) {
  auto lengths = Array::make();
  for (int month = 1; month <= 12; ++month) lengths->push(getDayNumberOfMonth(year, month));
  return lengths;
}

int DateUtil::getDayNumberOfMonth(double year, double month) {
  // 0 is the answer for no valid month; the cast to int below needs finite values.
  if (!std::isfinite(year) || !std::isfinite(month)) return 0;
  year = std::trunc(year);
  month = std::trunc(month);
  // A month outside 1 to 12 is a month of a neighbouring year, as the calendar counts.
  const double shift = std::floor((month - 1) / 12);
  // Flooring, unlike truncating, also works below 1: month 0 has shift -1 and becomes December of
  // the year before, and month 14 of 2023 has shift 1 and becomes February 2024, with 29 days.
  year += shift;
  const int m = static_cast<int>(month - shift * 12);
  if (m == 2) {
    const bool leap =
        (std::fmod(year, 4) == 0 && std::fmod(year, 100) != 0) || std::fmod(year, 400) == 0;
    return leap ? 29 : 28;
  }
  // Odd months have 31 days up to July; from August on the even ones do.
  if (m <= 7) return m % 2 == 1 ? 31 : 30;
  return m % 2 == 1 ? 30 : 31;
}

Value DateUtil::getCaculateWeekDay(double y, double m, double d, std::u16string_view resultType) {
  // Reading the fields back from the built time leaves the calendar arithmetic to LocalTime; m
  // counts from 1, hence the step down.
  const double weekDay = LocalTime::fields(LocalTime::make(y, m - 1, d)).day;
  if (resultType == u"int") return platform::value::numberValue(weekDay);
  // Must come before the table lookup, because NaN cannot be cast to an index. With "int" the NaN
  // has already been returned as it is.
  if (std::isnan(weekDay)) return Value(u"");
  return Value(kWeekDayNames[static_cast<int>(weekDay)]);
}

int DateUtil::getMonthAge(const Value& birthday, const Value& nowDate) {
  double born = 0, now = 0;
  if (!timeOf(birthday, born) || !timeOf(nowDate, now)) return 0;
  const LocalFields b = LocalTime::fields(born);
  const LocalFields n = LocalTime::fields(now);
  // Numbering months as year * 12 + month makes the difference independent of year ends.
  double months = (n.year * 12 + n.month) - (b.year * 12 + b.month);
  // The last month counts once its day is reached: from 31 January to 1 March is 2 - 1 = 1 month.
  // The time of day plays no part.
  if (n.date < b.date) months -= 1;
  return static_cast<int>(months);
}

std::u16string DateUtil::getAgeText(const Value& birthday, const Value& nowDate, bool hasDay) {
  double born = 0, now = 0;
  if (!timeOf(birthday, born) || !timeOf(nowDate, now)) return u"";
  const LocalFields b = LocalTime::fields(born);
  const LocalFields n = LocalTime::fields(now);
  double months = (n.year * 12 + n.month) - (b.year * 12 + b.month);
  double days = 0;
  if (n.date >= b.date) {
    days = n.date - b.date;
  } else if (months != 0) {
    // A borrowed month counts 30 days, whatever its real length.
    months -= 1;
    // From 31 January to 1 March: one month remains and the days are 1 - 31 + 30 = 0. As the
    // widest gap is 1 against 31, the borrowed 30 days keep the result from going below 0.
    days = n.date - b.date + 30;
  }
  // Under a year the text is built from months and days, either of which may be absent; if both
  // are, the answer is "0岁".
  if (months < 12) {
    std::u16string text;
    if (months > 0) {
      text = numberToString(months) + u"个月";
    } else if (days == 0) {
      return u"0岁";
    }
    if (hasDay && days > 0) text += (text.empty() ? u"" : u"+") + numberToString(days) + u"天";
    // Reached with an empty text when a child under one month is asked for without days.
    return text.empty() ? u"0岁" : text;
  }
  const double years = std::trunc(months / 12);
  const double rest = months - years * 12;
  // 25 months give 2 years and a rest of 1, written "2岁+1个月". Without hasDay the remaining months
  // are dropped along with the days.
  if (rest == 0 || !hasDay) return numberToString(years) + u"岁";
  return numberToString(years) + u"岁+" + numberToString(rest) + u"个月";
}

std::u16string DateUtil::getAgeTextForDateString(std::u16string_view birthday,
                                                 std::u16string_view nowDate, bool hasDay) {
  // A text that does not read becomes null in unformatDate, which getAgeText answers with an empty
  // text.
  return getAgeText(unformatDate(birthday, kDefaultFormat), unformatDate(nowDate, kDefaultFormat),
                    hasDay);
}

std::u16string DateUtil::getDateText(const Value& date, std::u16string_view formatString) {
  double time = 0;
  if (!timeOf(date, time)) return u"";
  const LocalFields d = LocalTime::fields(time);
  // Yesterday is built from today's fields rather than by subtracting 24 hours, so a clock change
  // cannot shift it. On the first of a month the day passed is 0, which LocalTime::make has to
  // carry back into the previous month.
  const LocalFields today = LocalTime::fields(system::OrvoSystem::serverTime());
  const LocalFields yesterday =
      LocalTime::fields(LocalTime::make(today.year, today.month, today.date - 1));
  auto sameDay = [&d](const LocalFields& other) {
    return d.year == other.year && d.month == other.month && d.date == other.date;
  };
  // Today and yesterday are tested before the year, so on 1 January the day before still gets its
  // relative label.
  if (sameDay(today)) return u"今天" + formatDate(date, u"HH:mm");
  if (sameDay(yesterday)) return u"昨天" + formatDate(date, u"HH:mm");
  const std::u16string text = formatDate(date, formatString);
  // Cutting five characters fits patterns that begin with a four-digit year and one separator;
  // another pattern loses its first five characters all the same, and a text of five or fewer
  // becomes empty.
  if (d.year == today.year) return text.size() > 5 ? text.substr(5) : u"";
  return text;
}

std::u16string DateUtil::getDateTextForDateString(std::u16string_view date,
                                                  std::u16string_view formatString) {
  return getDateText(unformatDate(date, kDefaultFormat), formatString);
}

std::u16string DateUtil::getDateMonthAndDay(const Value& date) {
  // In the default pattern the month and day sit at positions 5 to 9, after a four-digit year and
  // its dash. An empty text for no date falls under the length test.
  const std::u16string text = formatDate(date, kDefaultFormat);
  return text.size() > 5 ? text.substr(5, 5) : u"";
}

double DateUtil::getYearNum(const Value& date) {
  double time = 0;
  if (!timeOf(date, time)) return kNaN;
  const LocalFields f = LocalTime::fields(time);
  // Held as a double so that the division below keeps its fraction. The day's share is measured
  // against the real length of its month; the time of day is left out.
  const double length = getDayNumberOfMonth(f.year, f.month + 1);
  return f.year + f.month / 12 + f.date / length / 12;
}

// Counts months as year * 12 + month, with January as 0, and adds a fraction for the day and hour.
// Minutes and finer fields are left out.
double DateUtil::getMonthNum(const Value& date) {
  double time = 0;
  if (!timeOf(date, time)) return kNaN;
  const LocalFields f = LocalTime::fields(time);
  const double length = getDayNumberOfMonth(f.year, f.month + 1);
  return f.year * 12 + f.month + (f.date + f.hours / 24) / length;
}

double DateUtil::getDayNum(const Value& date) { return getMillisecondsNum(date) / kMsPerDay; }

double DateUtil::getHourNum(const Value& date) { return getMillisecondsNum(date) / 3600000.0; }

double DateUtil::getMinutesNum(const Value& date) { return getMillisecondsNum(date) / 60000.0; }

double DateUtil::getSecondsNum(const Value& date) { return getMillisecondsNum(date) / 1000.0; }

double DateUtil::getMillisecondsNum(const Value& date) {
  double time = 0;
  return timeOf(date, time) ? time : kNaN;
}

// Letters are case-sensitive: "M" is the month and "m" the minute.
double DateUtil::getDateNum(const Value& date, std::u16string_view precision) {
  if (precision == u"y") return getYearNum(date);
  if (precision == u"M") return getMonthNum(date);
  if (precision == u"d") return getDayNum(date);
  if (precision == u"H") return getHourNum(date);
  if (precision == u"m") return getMinutesNum(date);
  if (precision == u"s") return getSecondsNum(date);
  return kNaN;
}

Value DateUtil::getPrecision(std::u16string_view format) {
  // The search runs from fine to coarse and stops at the first letter found, wherever it stands in
  // the pattern: "yyyy-MM-dd HH:mm" gives "m".
  for (char16_t letter : std::u16string_view(u"SsmHdMy")) {
    if (format.find(letter) != std::u16string_view::npos) return Value(std::u16string(1, letter));
  }
  return Value::null();
}

std::u16string DateUtil::numToDateString(double num, std::u16string_view precision,
                                         std::u16string_view format) {
  double time = kNaN;
  if (precision == u"y" || precision == u"M") {
    const LocalFields now = LocalTime::fields(system::OrvoSystem::serverTime());
    double year = truncated(num);
    double month = now.month;
    if (precision == u"M") {
      // With 24294, dividing by 12 gives the year 2024 and the remainder 6 is July, already
      // counted from 0 as LocalTime::make expects.
      year = truncated(num / 12);
      month = truncated(std::fmod(num, 12));
    }
    // The fields that num does not cover are those of the server's current time.
    time = LocalTime::make(year, month, now.date, now.hours, now.minutes, now.seconds,
                           now.milliseconds);
  } else if (precision == u"d") {
    time = num * kMsPerDay;
  } else if (precision == u"H") {
    time = num * 3600000.0;
  } else if (precision == u"m") {
    time = num * 60000.0;
  } else if (precision == u"s") {
    time = num * 1000.0;
  } else {
    return u"";
  }
  // A time that is NaN comes out as an empty text, through the check in formatDate.
  return formatMilliseconds(time, format);
}

std::shared_ptr<Record> DateUtil::getMinAndMaxByField(const Value& arr, std::u16string_view field,
                                                      std::u16string_view format) {
  // Starting from the opposite extremes lets the first number that counts replace both bounds,
  // without a flag for an empty range.
  double min = DBL_MAX;
  double max = -DBL_MAX;
  const Value precisionValue = getPrecision(format);
  // A pattern without pattern letters leaves the precision empty; getDateNum then answers NaN for
  // every item and the starting bounds are returned.
  const std::u16string precision = precisionValue.isString() ? precisionValue.asString() : u"";
  auto visit = [&](const Value& item) {
    if (!holdsKey(item, field)) return;  // null items and non-records included
    const Value v = item.get(field);
    Value date;
    if (v.isDate()) {
      date = v;
    } else if (!v.isNullish()) {
      // A null field value, like a text that does not match the pattern, leaves no date here;
      // getDateNum turns that into NaN and the item is skipped below.
      date = unformatDate(v.toString(), format);
    }
    const double n = getDateNum(date, precision);
    // NaN has to be dropped explicitly so that unreadable items leave the bounds alone.
    if (std::isnan(n)) return;
    if (n < min) min = n;
    if (n > max) max = n;
  };
  if (auto items = arr.asArray()) {
    for (const Value& item : items->items) visit(item);
  } else if (arr.isInstance()) {
    // A list instance offers its length and its items by index.
    const double length = arr.get(u"length").toNumber();
    // The length is read once before the loop, and a length that is not finite visits nothing.
    // Items are fetched by their index written as text.
    for (double i = 0; std::isfinite(length) && i < length; ++i) visit(arr.get(numberToString(i)));
  }
  return Record::make(
      {{u"min", platform::value::numberValue(min)}, {u"max", platform::value::numberValue(max)}});
}

}  // namespace orvo::framework::tools
