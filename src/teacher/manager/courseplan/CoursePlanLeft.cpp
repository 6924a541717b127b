/*
 * Builds a scrolling column of date cells and reports the chosen one. refresh() turns `dates` into
 * labels with one bar each, kept in two vectors that share an index, so cell i and bar i belong
 * together. A tap goes straight to choose(), and setValue() gets there by looking up the date's
 * text; choose() marks through mark() and show(), then calls clickComplete. Set `dates`, the width
 * and the handler first, then call refresh(), because setValue() ignores everything while there
 * are no cells.
 */
#include "teacher/manager/courseplan/CoursePlanLeft.h"

#include <cmath>

#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "teacher/Tool.h"

namespace orvo::teacher::manager::courseplan {

using framework::component::Label;
using framework::system::Theme;
using platform::value::Value;

namespace {

// Indexed by a cell's place, not worked out from its date, so the labels are right only when
// `dates` starts on a Monday.
constexpr std::u16string_view kWeekdays[] = {u"周一", u"周二", u"周三", u"周四",
                                             u"周五", u"周六", u"周日"};
// The width of the mark's bar, in design pixels.
constexpr double kBarWidth = 6;

std::u16string number(double n) { return platform::value::numberToString(n); }

// An empty colour leaves the attribute out, so the text takes the label's own font colour, which
// show() switches.
std::u16string font(int32_t size, std::u16string_view colour, std::u16string_view text) {
  std::u16string out = u"<font size=\"" + number(size) + u"\"";
  if (!colour.empty()) out += u" color=\"" + std::u16string(colour) + u"\"";
  return out + u">" + std::u16string(text) + u"</font>";
}

// Year, "MM/dd" and the weekday of the cell's place, one centred line each.
std::u16string cellText(const std::u16string& date, int index) {
  // "2024-03-05" at index 1 gives "2024", "03/05" and "【周二】". A text under ten characters leaves
  // the day line empty, and an index outside 0 to 6 leaves the weekday line empty.
  const std::u16string year = date.substr(0, 4);
  const std::u16string day = date.size() >= 10 ? date.substr(5, 2) + u"/" + date.substr(8, 2) : u"";
  const std::u16string weekday =
      index >= 0 && index < 7 ? u"【" + std::u16string(kWeekdays[index]) + u"】" : u"";
  return u"<p align=\"center\">" + font(Theme::fontSize, u"#999999", year) +
         u"</p><p align=\"center\">" +
         font(static_cast<int32_t>(Theme::fontSize_big * 1.1), u"", day) +
         u"</p><p align=\"center\">" + font(Theme::fontSize_small, u"#999999", weekday) + u"</p>";
}

}  // namespace

CoursePlanLeft::CoursePlanLeft()
    : currentDate(framework::tools::DateUtil::formatDate(
          Value(framework::system::OrvoSystem::serverDate()), u"yyyy-MM-dd")),
      itemHeight(150 * Theme::ratio) {
  setBackground(true);
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(1);
  setVerticalScrollEnabled(true);
  setScrollVisible(false);
}

CoursePlanLeft::~CoursePlanLeft() = default;

std::u16string CoursePlanLeft::classPath() const { return std::u16string(kClassPath); }

void CoursePlanLeft::refresh() {
  clearChildren();
  cells_.clear();
  bars_.clear();
  // The cells belong to the column and hold these click handlers, so a strong pointer here would
  // form a cycle that keeps the column alive.
  const std::weak_ptr<CoursePlanLeft> weak =
      std::dynamic_pointer_cast<CoursePlanLeft>(shared_from_this());
  const int count = dates ? dates->length() : 0;
  for (int i = 0; i < count; ++i) {
    auto cell = std::make_shared<Label>();
    cell->setWidth(width());
    cell->setHeight(itemHeight);
    cell->setIsHtmlText(true);
    cell->setMultiline(true);
    cell->setWordWrap(true);
    cell->setHorizontalAlign(u"center");
    // Kept as text because show(), choose() and setValue() find and compare dates by this string.
    cell->setData(Value(dates->getItemAt(i).toString()));
    cell->setValueField(number(i));
    cell->setClick(Value(platform::value::makeFunction([weak, i] {
      if (auto self = weak.lock()) self->choose(i);
    })));
    auto bar = Tool::createGapUI(kBarColor, kBarWidth * Theme::ratio, itemHeight, 1,
                                 width() - kBarWidth * Theme::ratio, 0);
    cell->addChild(bar);
    cells_.push_back(cell);
    bars_.push_back(bar);
    // Must follow both push_backs, since show() indexes cells_ and bars_. Calling show() instead
    // of choose() marks the cell without running clickComplete.
    show(i, cell->data().toString() == currentDate);
    addChild(cell);
  }
  VGroup::refresh();
}

void CoursePlanLeft::destory() {
  VGroup::destory();
  cells_.clear();
  bars_.clear();
  clickComplete = Value::null();
}

// The day line has no colour in its HTML, so the font colour set here decides how it looks; the
// grey year and weekday stay the same either way.
void CoursePlanLeft::show(int index, bool marked) {
  const auto& cell = cells_[static_cast<size_t>(index)];
  cell->setFontColor(marked ? Theme::systemColor : Theme::fontColor);
  bars_[static_cast<size_t>(index)]->setVisible(marked);
  cell->refresh();
  cell->setValueWithOutChange(Value(cellText(cell->data().toString(), index)));
}

// Visits every cell so that the earlier mark goes out. A date no cell holds clears all marks but
// still becomes currentDate.
void CoursePlanLeft::mark(const std::u16string& date) {
  currentDate = date;
  for (size_t i = 0; i < cells_.size(); ++i)
    show(static_cast<int>(i), cells_[i]->data().toString() == date);
}

// Marks before calling the handler, so the handler already sees the new currentDate.
void CoursePlanLeft::choose(int index) {
  if (index < 0 || static_cast<size_t>(index) >= cells_.size()) return;
  const std::u16string date = cells_[static_cast<size_t>(index)]->data().toString();
  mark(date);
  // Held: the handler may rebuild or drop the column.
  const auto keep = shared_from_this();
  // A local copy, so the function stays alive even if the handler replaces clickComplete while it
  // runs.
  const Value done = clickComplete;
  if (done.isFunction()) {
    const Value args[] = {Value(date)};
    done.asFunction()->apply(args);
  }
}

// With duplicate dates the first matching cell wins. Without a match the date is marked but
// clickComplete does not run.
void CoursePlanLeft::setValue(const Value& date, bool) {
  if (cells_.empty() || date.isNullish() || date.toString().empty()) return;
  const std::u16string text = date.toString();
  for (size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i]->data().toString() == text) return choose(static_cast<int>(i));
  mark(text);
}

Value CoursePlanLeft::getValue(const Value&, bool) const { return Value(currentDate); }

std::u16string CoursePlanLeft::weekStr(int32_t week, const std::u16string& date) {
  return u"第" + number(week) + u"周【周" +
         plim::backstage::course::MonthWeek::getWeek(Value(date)) + u"】";
}

// In "2024年03月" characters 0 to 3 are the year and 5 to 6 the month, so the month needs two
// digits. On false both outputs keep their old values.
bool CoursePlanLeft::readYearMonth(const std::u16string& chosen, int32_t& year, int32_t& month) {
  if (chosen.size() < 7) return false;
  year = platform::value::toInt32(platform::value::stringToNumber(chosen.substr(0, 4)));
  month = platform::value::toInt32(platform::value::stringToNumber(chosen.substr(5, 2)));
  return true;
}

// Test the result with std::isnan: NaN compares false with every position, so a plain comparison
// would not reveal the failure.
double CoursePlanLeft::tapX(const Value& ui, const Value& event) {
  auto c = ui.as<framework::component::UIComponent>();
  if (!c) return NAN;
  if (auto t = event.as<platform::input::TouchEvent>())
    return c->globalToLocal({t->stageX(), t->stageY()}).x;
  if (auto m = event.as<platform::input::MouseEvent>())
    return c->globalToLocal({m->stageX(), m->stageY()}).x;
  return NAN;
}

std::shared_ptr<Label> CoursePlanLeft::cell(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= cells_.size()) return nullptr;
  return cells_[static_cast<size_t>(index)];
}

// Reads the bars rather than currentDate, which may name a date that has no cell.
int CoursePlanLeft::markedIndex() const {
  for (size_t i = 0; i < bars_.size(); ++i)
    if (bars_[i]->visible()) return static_cast<int>(i);
  return -1;
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlanLeft::kClassPath);
  c.basePath = std::u16string(framework::component::VGroup::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlanLeft>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
