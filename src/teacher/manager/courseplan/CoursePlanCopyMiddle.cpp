/*
 * Lets the user pick a target week and keeps the lesson maps dated for it. A tap on the month bar,
 * the month picker or a week chip changes currentYear, currentMonth or currentWeek and ends in
 * refreshLeftUI(), which loads the week's dates into the left column and then redates the maps. A
 * date chosen in that column reaches listDate(), which fills the list with one row per lesson of
 * that weekday. A tap on a row opens the editor on the row's own map, without storing anything
 * yet.
 */
#include "teacher/manager/courseplan/CoursePlanCopyMiddle.h"

#include <algorithm>
#include <cmath>

#include "backstage/course/CoursePlan.h"
#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/NumberText.h"
#include "teacher/Tool.h"
#include "teacher/manager/courseplan/CoursePlanAdd.h"
#include "teacher/manager/courseplan/CoursePlanItem.h"
#include "teacher/manager/courseplan/CoursePlanLeft.h"

namespace orvo::teacher::manager::courseplan {

using framework::ArrayList;
using framework::component::Label;
using framework::component::VGroup;
using framework::system::Theme;
using platform::value::makeFunction;
using platform::value::Value;
using plim::backstage::course::CoursePlan;
using plim::backstage::course::MonthWeek;

namespace {

// Design pixels.
constexpr double kMonthBar = 90;
constexpr double kStrip = 80;
constexpr double kArrow = 52;
constexpr double kArrowMargin = 20;
constexpr double kChipWidth = 100;
constexpr double kChipHeight = 40;
// Centres the chip in the strip: (80 - 40) / 2 = 20.
constexpr double kChipTop = 20;
constexpr double kChipLeft = 35;

// The time of day from "yyyy-MM-dd HH:mm:ss": the date takes ten characters and the space one, so
// "2024-05-06 08:30:00" gives "08:30:00". Null or a text of at most eleven characters gives an
// empty text.
std::u16string fromTwelfth(const Value& v) {
  const std::u16string t = v.isNullish() ? u"" : v.toString();
  return t.size() > 11 ? t.substr(11) : u"";
}

}  // namespace

CoursePlanCopyMiddle::CoursePlanCopyMiddle() {
  setBackground(true);
  setBackgroundColor(kBackground);
  setBackgroundAlpha(1);
}

CoursePlanCopyMiddle::~CoursePlanCopyMiddle() = default;

std::u16string CoursePlanCopyMiddle::classPath() const { return std::u16string(kClassPath); }

void CoursePlanCopyMiddle::refresh() {
  // monthBar_ marks the parts as built; destory() clears it, so a later refresh would build them
  // anew.
  if (!monthBar_) build();
  UIComponent::refresh();
}

// Sizes are fixed here from the width and height of the moment, so both must be set before the
// first refresh.
void CoursePlanCopyMiddle::build() {
  const double r = Theme::ratio;
  const double w = width();
  const std::weak_ptr<CoursePlanCopyMiddle> weak =
      std::dynamic_pointer_cast<CoursePlanCopyMiddle>(shared_from_this());

  monthBar_ = Tool::createGapUI(0xFFFFFF, w, kMonthBar * r);
  monthBar_->setClick(Value(makeFunction([weak](Value bar, Value event) {
    const double x = CoursePlanLeft::tapX(bar, event);
    auto self = weak.lock();
    // A tap whose position cannot be told comes as NaN and is ignored.
    if (self && !std::isnan(x)) self->preOrNext(x);
  })));
  // The arrow with its margin on both sides, 52 + 2 * 20 = 92 design pixels. preOrNext() uses the
  // same sum, so the label fills just the part between the two arrow zones.
  const double zone = (kArrow + 2 * kArrowMargin) * r;
  monthLabel_ = Tool::createLabel(
      Value(u""), w - 2 * zone, kMonthBar * r, zone, 0,
      Value(platform::value::Record::make({{u"horizontalAlign", Value(u"center")}})), monthBar_);
  monthLabel_->setClick(Value(makeFunction([weak] {
    if (auto self = weak.lock()) self->chooseMonth();
  })));
  const double arrowY = (kMonthBar - kArrow) / 2 * r;
  Tool::createImage(Value(u"images/manager/courseplan/pre.png"), kArrow * r, kArrow * r,
                    kArrowMargin * r, arrowY, monthBar_);
  Tool::createImage(Value(u"images/manager/courseplan/next.png"), kArrow * r, kArrow * r,
                    w - (kArrow + kArrowMargin) * r, arrowY, monthBar_);
  addChild(monthBar_);
  showMonth();

  strip_ = Tool::createGapUI(kBackground, w, kStrip * r);
  strip_->moveTo(0, kMonthBar * r);
  auto& g = strip_->graphics();
  g.lineStyle(1, kLineColor, 1);
  // One pixel above the lower edge, so that the line stays inside the strip.
  g.moveTo(20 * r, strip_->height() - 1);
  g.lineTo(w - 20 * r, strip_->height() - 1);
  strip_->setClick(Value(makeFunction([weak](Value strip, Value event) {
    const double x = CoursePlanLeft::tapX(strip, event);
    auto self = weak.lock();
    if (self && !std::isnan(x)) self->chooseWeek(x);
  })));
  addChild(strip_);
  createWeeks();

  const double top = (kMonthBar + kStrip) * r;
  left_ = std::make_shared<CoursePlanLeft>();
  left_->setWidth(w / 3);
  left_->setHeight(height() - top);
  left_->moveTo(0, top);
  left_->clickComplete = Value(makeFunction([weak](Value date) {
    if (auto self = weak.lock()) self->listDate(date.toString());
  }));
  addChild(left_);

  list_ = std::make_shared<VGroup>();
  // The rest of the width rather than two thirds worked out anew, so the two columns always add up
  // to w.
  list_->setWidth(w - w / 3);
  list_->setHeight(height() - top);
  list_->moveTo(w / 3, top);
  list_->setVerticalScrollEnabled(true);
  list_->setScrollVisible(false);
  list_->refresh();
  addChild(list_);

  // The order matters: redate() reads the column's dates, and listDate() builds rows from maps
  // that must already carry the new dates.
  left_->dates = CoursePlan::getDates(currentYear, currentMonth, currentWeek);
  left_->currentDate = currentDate;
  left_->refresh();
  redate();
  listDate(currentDate);
}

void CoursePlanCopyMiddle::destory() {
  UIComponent::destory();
  monthBar_.reset();
  monthLabel_.reset();
  strip_.reset();
  chips_.clear();
  left_.reset();
  list_.reset();
}

void CoursePlanCopyMiddle::showMonth() {
  if (monthLabel_)
    monthLabel_->setValueWithOutChange(
        Value(CoursePlan::getYearMonthStr(currentYear, currentMonth)));
}

// The distance from one chip's left edge to the next, with the chips spread evenly between the
// side margins. At ratio 1, a strip 750 wide with five chips has gaps of (750 - 70 - 500) / 4 =
// 45, so the pitch is 145. A single chip has no gap, which also avoids dividing by zero.
double CoursePlanCopyMiddle::chipPitch() const {
  const double r = Theme::ratio;
  const double n = static_cast<double>(chips_.size());
  const double gap =
      n > 1 ? (strip_->width() - 2 * kChipLeft * r - kChipWidth * r * n) / (n - 1) : 0;
  return kChipWidth * r + gap;
}

void CoursePlanCopyMiddle::createWeeks() {
  const double r = Theme::ratio;
  for (const auto& chip : chips_) {
    strip_->removeChild(chip.get());
    chip->destory();
  }
  chips_.clear();
  const auto weeks = CoursePlan::getWeeksOfMonth(currentYear, currentMonth);
  for (int32_t i = 0; i < weeks->length(); ++i) {
    auto chip = std::make_shared<Label>();
    chip->setWidth(kChipWidth * r);
    chip->setHeight(kChipHeight * r);
    chip->setHorizontalAlign(u"center");
    chip->setFontSize(Theme::fontSize_small);
    chip->setBackground(true);
    chip->setCornerRadius(Value(4 * Theme::cornerRadius));
    chip->setValueWithOutChange(weeks->getItemAt(i));
    chips_.push_back(chip);
  }
  // Taken only now, since the pitch depends on the final number of chips.
  const double pitch = chipPitch();
  for (size_t i = 0; i < chips_.size(); ++i) {
    chips_[i]->moveTo(kChipLeft * r + pitch * static_cast<double>(i), kChipTop * r);
    strip_->addChild(chips_[i]);
  }
  // Weeks count from 1 and chips from 0. A week without a chip leaves all of them unfilled.
  markChip(currentWeek - 1);
}

void CoursePlanCopyMiddle::markChip(int index) {
  for (size_t i = 0; i < chips_.size(); ++i) {
    const bool on = static_cast<int>(i) == index;
    const auto& chip = chips_[i];
    chip->setBackgroundColor(Theme::systemColor);
    chip->setBackgroundAlpha(on ? 1 : 0);
    chip->setFontColor(on ? 0xFFFFFF : kChipText);
    // The text is read before the refresh and put back after it, so restyling cannot lose the
    // week's name, which chooseWeek() reads later.
    const Value text = chip->getValue();
    chip->refresh();
    chip->setValueWithOutChange(text);
  }
}

// The strip is cut into zones one pitch wide from its left edge, so the gap beside a chip belongs
// to a chip too. With a pitch of 145, x = 300 gives floor(2.07) = 2, the third chip, which is
// drawn from 325 to 425.
void CoursePlanCopyMiddle::chooseWeek(double x) {
  if (chips_.empty()) return;
  const double index = std::floor(x / chipPitch());
  // Written as a negation so that NaN is refused along with negative positions; space past the
  // last zone is refused as well.
  if (!(index >= 0) || index >= static_cast<double>(chips_.size())) return;
  const auto i = static_cast<size_t>(index);
  markChip(static_cast<int>(i));
  // "第N周": a month has at most five weeks.
  const std::u16string text = chips_[i]->getValue().toString();
  // The digit after "第" is the week: "第3周" gives '3' - '0' = 3. This holds for one-digit weeks
  // only.
  if (text.size() > 1) currentWeek = text[1] - u'0';
  refreshLeftUI();
}

// Counts in months from year 0 so that the year carries over by itself: January 2024 less one is
// 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and month 11 + 1 = 12.
void CoursePlanCopyMiddle::moveMonths(int months) {
  int total = currentYear * 12 + (currentMonth - 1) + months;
  currentYear = total / 12;
  currentMonth = total % 12 + 1;
}

void CoursePlanCopyMiddle::preOrNext(double x) {
  const double zone = (kArrow + 2 * kArrowMargin) * Theme::ratio;
  if (x <= zone)
    moveMonths(-1);
  else if (x >= monthBar_->width() - zone)
    moveMonths(1);
  showMonth();
  // The old week number may not exist in the new month, so the choice starts again at week 1. It
  // must be set before createWeeks(), which fills that week's chip.
  currentWeek = 1;
  createWeeks();
  refreshLeftUI();
}

void CoursePlanCopyMiddle::chooseMonth() {
  const std::weak_ptr<CoursePlanCopyMiddle> weak =
      std::dynamic_pointer_cast<CoursePlanCopyMiddle>(shared_from_this());
  // The picker opens on currentDate, the date listed last, not on the first of the month shown.
  Tool::createDateChoser(
      framework::tools::DateUtil::unformatDate(currentDate, u"yyyy-MM-dd"),
      Value(makeFunction([weak](Value picker) {
        auto self = weak.lock();
        auto p = picker.as<framework::component::DateChoser>();
        if (!self || !p) return;
        // The year and month are written straight into the fields. If they cannot be read, nothing
        // is drawn again.
        if (!CoursePlanLeft::readYearMonth(p->selectedDate(), self->currentYear,
                                           self->currentMonth))
          return;
        self->showMonth();
        self->currentWeek = 1;
        self->createWeeks();
        self->refreshLeftUI();
      })),
      MonthWeek::sameDayYearsOn(Value(framework::system::OrvoSystem::serverDate()), 10), 2);
}

// Moves each lesson to the date of the shown week that has the same weekday. A lesson at
// "2024-05-06 08:30:00", a Monday, becomes "2024-05-13 08:30:00" when the week of the 13th is
// shown. Only the time of day is taken from the old value, so the maps can be redated any number
// of times.
void CoursePlanCopyMiddle::redate() {
  const auto lessons = data().asRecord();
  if (!left_ || !left_->dates || !lessons) return;
  for (int32_t i = 0; i < left_->dates->length(); ++i) {
    const Value date = left_->dates->getItemAt(i);
    const auto maps = lessons->get(MonthWeek::getWeek(date)).as<ArrayList>();
    for (int32_t j = 0; maps && j < maps->length(); ++j) {
      const Value map = maps->getItemAt(j);
      const std::u16string day = date.toString();
      map.set(u"attend_date", date);
      map.set(u"attend_time", Value(day + u" " + fromTwelfth(map.get(u"attend_time"))));
      map.set(u"finish_time", Value(day + u" " + fromTwelfth(map.get(u"finish_time"))));
    }
  }
}

void CoursePlanCopyMiddle::refreshLeftUI() {
  if (!left_) return;
  left_->dates = CoursePlan::getDates(currentYear, currentMonth, currentWeek);
  left_->refresh();
  // Must come before the first date is chosen below, so that rows made for that date show maps
  // already dated for this week.
  redate();
  left_->setValue(left_->dates->getItemAt(0));
}

void CoursePlanCopyMiddle::listDate(const std::u16string& date) {
  if (!list_) return;
  // Cleared before any check, so a weekday without lessons shows an empty list and not the rows of
  // the date before.
  list_->clearChildren();
  currentDate = date;
  const auto lessons = data().asRecord();
  if (!lessons) return;
  const auto maps = lessons->get(MonthWeek::getWeek(Value(date))).as<ArrayList>();
  for (int32_t i = 0; maps && i < maps->length(); ++i) createItem(maps->getItemAt(i));
}

void CoursePlanCopyMiddle::createItem(const Value& map, bool toFirst) {
  if (!list_ || !map.isRecord()) return;
  auto row = std::make_shared<CoursePlanItem>();
  row->setData(map);
  row->setWidth(list_->displayAreaWidth());
  const std::weak_ptr<CoursePlanCopyMiddle> weak =
      std::dynamic_pointer_cast<CoursePlanCopyMiddle>(shared_from_this());
  // Weak, because the row owns this handler: a strong pointer would make the row keep itself
  // alive. The editor's callback below uses it too and does nothing if the row has gone by then.
  const std::weak_ptr<CoursePlanItem> tapped = row;
  row->setClick(Value(makeFunction([weak, tapped] {
    auto self = weak.lock();
    auto r = tapped.lock();
    if (!self || !r) return;
    // Written at the tap, so the editor gets the week text for the week and date current at that
    // moment.
    r->data().set(u"weekStr", Value(self->getWeekStr()));
    auto editor = std::make_shared<CoursePlanAdd>();
    editor->needAddData = false;
    editor->setData(r->data());
    // The row takes the changed map and redraws its texts in place; the list is not built again.
    editor->complete = Value(makeFunction([tapped](Value changed) {
      if (auto shown = tapped.lock()) {
        shown->setData(changed);
        shown->update();
      }
    }));
    if (auto stack = std::dynamic_pointer_cast<framework::system::Application>(self->application()))
      stack->addPage(editor);
  })));
  row->refresh();
  if (toFirst)
    list_->addChildAt(row, 0);
  else
    list_->addChild(row);
}

std::u16string CoursePlanCopyMiddle::getWeekStr() const {
  return CoursePlanLeft::weekStr(currentWeek, currentDate);
}

namespace {

const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(CoursePlanCopyMiddle::kClassPath);
  c.basePath = std::u16string(framework::component::UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<CoursePlanCopyMiddle>(); };
  return c;
}};

}  // namespace

}  // namespace orvo::teacher::manager::courseplan
