/*
 * Builds one to three wheels of text rows and turns the selected rows back into a date to hold the
 * choice within its limits. refresh settles level and defaultDate, rebuilds the month and day
 * wheels, places them, then fills them. Later a wheel's change reaches valueChanged, which
 * shortens the day, parses the joined texts and moves the wheels to a limit if needed. The texts
 * are the shared format: row writers, selection and parse patterns have to agree on them.
 */
#include "framework/component/DateChoser.h"

#include <algorithm>
#include <cmath>

#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/ComponentProperties.h"
#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "framework/tools/Sort.h"
#include "platform/debug/Trace.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::system::LocalTime;
using platform::value::Date;
using platform::value::numberValue;
using platform::value::Value;
using system::Theme;

namespace {

// Indexed by the number of built wheels less one. Each pattern has to fit the texts selectedDate
// joins, such as 2026年, 02月 and 05日 for the third.
constexpr std::u16string_view kPatterns[] = {u"yyyy年", u"yyyy年MM月", u"yyyy年MM月dd日"};

// The time value of a date, or NaN for anything else.
double timeOf(const Value& v) { return v.isDate() ? v.asDate().time : std::nan(""); }

// Pads 0 to 9, so 5 gives "05" and 12 stays "12". The fixed width lets monthLength cut the month
// out by position and keeps day rows in number order when compared as text.
std::u16string twoDigits(double n) {
  const std::u16string text = numberValue(n).toString();
  return n >= 0 && n < 10 ? u"0" + text : text;
}

std::u16string yearRow(double year) { return numberValue(year).toString() + u"年"; }
// Months count from 0 here, as in the local-time fields: 0 gives "01月" and 11 gives "12月".
std::u16string monthRow(double month0) { return twoDigits(month0 + 1) + u"月"; }
std::u16string dayRow(double day) { return twoDigits(day) + u"日"; }

// 2024 and 2000 are leap years, 1900 is not. A year that could not be read counts as a common
// year, so its February has 28 days.
bool isLeap(double year) {
  if (!std::isfinite(year)) return false;
  return std::fmod(year, 400) == 0 || (std::fmod(year, 4) == 0 && std::fmod(year, 100) != 0);
}

// Days in the month of a month row ("02月") of the given year; 31 for a text that is no
// month row.
int monthLength(std::u16string_view row, double year) {
  const int month = Value(row.substr(0, 2)).toInt32();
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return isLeap(year) ? 29 : 28;
    default:
      return 31;
  }
}

// A wheel with nothing selected holds no string, and so adds nothing to the joined date.
std::u16string textOf(const Value& v) { return v.isString() ? v.asString() : u""; }

// The year of a year row: the whole number its first four characters begin with (as
// parseInt reads it, so "999年" is 999); NaN when they begin with none.
double yearOf(std::u16string_view row) {
  row = row.substr(0, 4);
  // A leading minus is kept, so "-5年" gives -5, while a lone minus has no digit after it and gives
  // NaN.
  size_t end = !row.empty() && row[0] == u'-' ? 1 : 0;
  const size_t digits = end;
  while (end < row.size() && row[end] >= u'0' && row[end] <= u'9') ++end;
  return end > digits ? Value(row.substr(0, end)).toNumber() : std::nan("");
}

// One row for each whole number from `from` to `to`, written by `text`; none when from is
// after to or either is not finite.
std::shared_ptr<ArrayList> rowsOf(double from, double to, std::u16string (*text)(double)) {
  auto rows = std::make_shared<ArrayList>();
  // Tested before the loop, because an infinite end would never be reached. Both ends are
  // included: 0 to 11 gives twelve rows.
  if (!std::isfinite(from) || !std::isfinite(to)) return rows;
  for (double i = from; i <= to; ++i) rows->addItem(Value(text(i)));
  return rows;
}

}  // namespace

// The year wheel exists from construction on, so the other methods use it without a test; the
// month and day wheels are null until a refresh at a level that has them.
DateChoser::DateChoser() : yearChoser_(std::make_shared<ChooserItem>()) {
  setHeight(7 * Theme::componentHeight);
  addChild(yearChoser_);
}

DateChoser::~DateChoser() = default;

std::u16string DateChoser::classPath() const { return std::u16string(kClassPath); }

std::u16string DateChoser::selectedDate() const {
  std::u16string text = textOf(yearChoser_->selectedItem);
  if (monthChoser_) text += textOf(monthChoser_->selectedItem);
  if (dateChoser_) text += textOf(dateChoser_->selectedItem);
  return text;
}

// Takes the wheel out of the display tree before destroying it, and nulls the member last:
// valueChanged tells the built level by which pointers are set.
void DateChoser::dropWheel(std::shared_ptr<ChooserItem>& wheel) {
  if (!wheel) return;
  removeChild(wheel.get());
  wheel->destory();
  wheel.reset();
}

void DateChoser::refresh() {
  UIComponent::refresh();
  // Read once, so that a filled-in default date and the current year come from the same moment.
  const double now = platform::system::WallClock::now();
  // The filled-in date stays in the field, so a later refresh selects it again instead of the time
  // of that refresh.
  if (!std::isfinite(timeOf(defaultDate))) defaultDate = Value(Date{now});
  level = std::clamp(level, 1, 3);

  // Both go whatever the new level is; otherwise a fall from 3 to 1 would leave two old wheels in
  // place.
  dropWheel(monthChoser_);
  dropWheel(dateChoser_);
  if (level >= 2) {
    monthChoser_ = std::make_shared<ChooserItem>();
    addChild(monthChoser_);
  }
  if (level == 3) {
    dateChoser_ = std::make_shared<ChooserItem>();
    addChild(dateChoser_);
  }

  const double W = width();
  if (level == 1) {
    yearChoser_->moveTo(0, 0);
    yearChoser_->setWidth(W);
    yearChoser_->setTextHorizontalAlign(u"center");
  } else if (level == 2) {
    yearChoser_->moveTo(0, 0);
    yearChoser_->setWidth(W / 2);
    yearChoser_->setTextHorizontalAlign(u"right");
    monthChoser_->moveTo(W / 2, 0);
    monthChoser_->setWidth(W / 2);
    monthChoser_->setTextHorizontalAlign(u"left");
  } else {
    const double M = 250 * Theme::ratio1242;
    // The year takes half of what the month leaves, plus a shift to the right. With a ratio of 1
    // and a width of 1242, the year is 496 + 45 = 541 wide, the month 250 and the day the
    // remaining 451.
    const double yearW = (W - M) / 2 + 45 * Theme::ratio1242;
    yearChoser_->moveTo(0, 0);
    yearChoser_->setWidth(yearW);
    yearChoser_->setTextHorizontalAlign(u"right");
    monthChoser_->moveTo(yearW, 0);
    monthChoser_->setWidth(M);
    monthChoser_->setTextHorizontalAlign(u"center");
    dateChoser_->moveTo(yearW + M, 0);
    dateChoser_->setWidth(W - yearW - M);
    dateChoser_->setTextHorizontalAlign(u"left");
  }

  const auto fields = LocalTime::fields(timeOf(defaultDate));
  const double currentYear = LocalTime::fields(now).year;
  const double minTime = timeOf(minimumDate);
  const double maxTime = timeOf(maximumDate);
  // Each limit replaces only its own end. With neither set and 2026 as the current year, the rows
  // run from 2016 to 2026.
  const double firstYear =
      std::isfinite(minTime) ? LocalTime::fields(minTime).year : currentYear - 10;
  const double lastYear = std::isfinite(maxTime) ? LocalTime::fields(maxTime).year : currentYear;
  double lastRow = lastYear;
  // The range includes both ends, so years 1 to 10000 just fit. With 10001 as the last year the
  // difference is 10000, and the rows stop at 1 + 10000 - 1 = 10000.
  if (lastYear - firstYear >= kMaxYears) {
    platform::debug::Trace::write(u"DateChoser: the year wheel holds at most 10000 years");
    lastRow = firstYear + kMaxYears - 1;
  }
  yearChoser_->dataProivder = rowsOf(firstYear, lastRow, yearRow);
  // Written by the same function as the rows, so that the label can equal one of them.
  yearChoser_->defaultLabel = yearRow(fields.year);
  yearChoser_->refresh();
  if (monthChoser_) {
    monthChoser_->dataProivder = rowsOf(0, 11, monthRow);
    monthChoser_->defaultLabel = monthRow(fields.month);
    monthChoser_->refresh();
  }
  if (dateChoser_) {
    dateChoser_->dataProivder = rowsOf(1, 31, dayRow);
    dateChoser_->defaultLabel = dayRow(fields.date);
    dateChoser_->refresh();
  }
}

// Uses the row writers again, so that the texts match existing rows. Absent wheels are skipped:
// with two wheels the limit's day is left out.
void DateChoser::selectRowsOf(double time) {
  const auto fields = LocalTime::fields(time);
  yearChoser_->setSelectedItem(Value(yearRow(fields.year)));
  if (monthChoser_) monthChoser_->setSelectedItem(Value(monthRow(fields.month)));
  if (dateChoser_) dateChoser_->setSelectedItem(Value(dayRow(fields.date)));
}

void DateChoser::valueChanged(const Value& target, bool valueType) {
  // The wheels as built decide the pattern: level may have changed since the refresh.
  const int built = dateChoser_ ? 3 : monthChoser_ ? 2 : 1;
  if (built == 3) {
    // Done before the parse, so that the text names a real day: "31日" with 02月 of 2026 becomes
    // "28日", and "29日" in 2024.
    const int length =
        monthLength(textOf(monthChoser_->selectedItem), yearOf(textOf(yearChoser_->selectedItem)));
    const Value lastDay(dayRow(length));
    if (tools::Sort::compare(dateChoser_->selectedItem, lastDay) > 0)
      dateChoser_->setSelectedItem(lastDay);
  }
  const Value chosen = tools::DateUtil::unformatDate(selectedDate(), kPatterns[built - 1]);
  const double chosenTime = timeOf(chosen);
  // A choice that does not parse leaves the wheels as they are, and the change is still passed on
  // below.
  if (std::isfinite(chosenTime)) {
    const double maxTime = timeOf(maximumDate);
    const double minTime = timeOf(minimumDate);
    // Both tests use the time chosen before any correction, so at most one applies while the
    // minimum is not after the maximum.
    if (std::isfinite(maxTime) && chosenTime > maxTime) selectRowsOf(maxTime);
    if (std::isfinite(minTime) && chosenTime < minTime) selectRowsOf(minTime);
  }
  // Comes last, so that whoever hears the change reads the corrected rows.
  UIComponent::valueChanged(target, valueType);
}

const PropertyAccessors& DateChoser::accessors() const {
  using P = WheelProperties;
  static const PropertyAccessors t = [] {
    PropertyAccessors t = ComponentProperties::table();
    // The casts are unchecked: the accessors of this table may be given only a DateChoser.
    auto self = [](UIComponent& c) -> DateChoser& { return static_cast<DateChoser&>(c); };
    auto cself = [](const UIComponent& c) -> const DateChoser& {
      return static_cast<const DateChoser&>(c);
    };
    t.add(u"level",
          P::field([cself](const UIComponent& c) { return Value(cself(c).level); },
                   [self](UIComponent& c, const Value& v) { self(c).level = v.toInt32(); },
                   Value(3)));
    // The stored functions copy what they capture because they outlive this builder; only the
    // helper itself borrows the table by reference.
    auto date = [&](std::u16string name, Value DateChoser::*field) {
      t.add(std::move(name),
            P::field([cself, field](const UIComponent& c) { return cself(c).*field; },
                     [self, field](UIComponent& c, const Value& v) {
                       self(c).*field = P::dateOrNull(v);
                     },
                     Value::null()));
    };
    date(u"maximumDate", &DateChoser::maximumDate);
    date(u"minimumDate", &DateChoser::minimumDate);
    date(u"defaultDate", &DateChoser::defaultDate);
    t.add(u"selectedDate",
          P::readOnly([cself](const UIComponent& c) { return Value(cself(c).selectedDate()); }));
    return t;
  }();
  return t;
}

platform::value::ClassInfo DateChoser::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  // An object made this way has the year wheel alone, without rows, until its first refresh.
  c.factory = [] { return std::make_shared<DateChoser>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return DateChoser::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
