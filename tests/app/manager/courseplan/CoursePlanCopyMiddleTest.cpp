/*
 * Places the middle part of the week copy on a headless stage and checks how a chosen month and
 * week re-date the lessons being copied. The lessons sit in a map keyed by weekday, and the tests
 * keep hold of the same records, so they can read the dates the component writes into them. Taps
 * on the month bar and the week strip change year, month and week; each change moves the lessons
 * to the same weekdays of the new week and lists its Monday. The component needs its year, month,
 * week, date and data set before the refresh that draws it.
 */
#include "teacher/manager/courseplan/CoursePlanCopyMiddle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "teacher/manager/courseplan/CoursePlanLeft.h"

namespace orvo::teacher::manager::courseplan {
namespace {

using framework::ArrayList;
using framework::system::Theme;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using plim::backstage::course::MonthWeek;

// Builds one lesson whose date is repeated inside both times, as in "2026-12-07 10:00". Re-dating
// therefore has to change three fields and keep the clock part of two of them.
Value lesson(const std::u16string& date, const std::u16string& begin, const std::u16string& end) {
  return Value(Record::make({{u"attend_date", Value(date)},
                             {u"attend_time", Value(date + u" " + begin)},
                             {u"finish_time", Value(date + u" " + end)},
                             {u"attendAndFinishTime", Value(begin + u"-" + end)},
                             {u"class_title", Value(u"创意美术")},
                             {u"clazz_name", Value(u"美术一班")},
                             {u"is_release", Value(u"0")}}));
}

// The weekday counts from 0 for Monday, so dateOf(2026, 12, 1, 2) is Wednesday 2026-12-09.
std::u16string dateOf(int year, int month, int week, int weekday) {
  return MonthWeek::getDates(year, month, week)->getItemAt(weekday).toString();
}

// The week copy's middle on December 2026, week 1 (7 to 13 December; the month has four
// weeks), holding a Monday and a Wednesday lesson, with Wednesday chosen.
class CoursePlanCopyMiddleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Theme::reset();
    // The lists hold the fixture's own records, so what the component writes can be read back
    // through monday and wednesday.
    week->set(u"一", Value(ArrayList::make(Value(Array::of({monday})))));
    week->set(u"三", Value(ArrayList::make(Value(Array::of({wednesday})))));
    middle->currentYear = 2026;
    middle->currentMonth = 12;
    middle->currentWeek = 1;
    // Has to be a day of the week set above; it decides which weekday is marked and whose lessons
    // are listed.
    middle->currentDate = u"2026-12-09";
    middle->setData(Value(week));
    middle->setWidth(720);
    middle->setHeight(1100);
    middle->refresh();
    stage.stage().addChild(middle);
  }
  void TearDown() override { stage.stage().removeChild(middle.get()); }

  void tapBar(const framework::component::UIComponent& bar, double x) {
    // The bar tells its targets apart by x alone, so the tap is placed at half height and
    // converted to stage coordinates.
    const auto p = bar.localToGlobal({x, bar.height() / 2});
    stage.tap(p.x, p.y);
    stage.advance(0);
  }
  // Whether both lessons are dated on that week's Monday and Wednesday, times kept.
  void expectDatedFor(int year, int month, int weekNumber) {
    // Works out the expected days with MonthWeek, so the check also holds for a week that runs
    // into the next month.
    const std::u16string mon = dateOf(year, month, weekNumber, 0);
    const std::u16string wed = dateOf(year, month, weekNumber, 2);
    EXPECT_EQ(monday.get(u"attend_date").toString(), mon);
    EXPECT_EQ(monday.get(u"attend_time").toString(), mon + u" 10:00");
    EXPECT_EQ(monday.get(u"finish_time").toString(), mon + u" 11:00");
    EXPECT_EQ(wednesday.get(u"attend_time").toString(), wed + u" 14:00");
    EXPECT_EQ(wednesday.get(u"finish_time").toString(), wed + u" 15:00");
  }

  platform::headless::HeadlessStage stage{720, 1280};
  Value monday = lesson(u"2026-12-07", u"10:00", u"11:00");
  Value wednesday = lesson(u"2026-12-09", u"14:00", u"15:00");
  std::shared_ptr<Record> week = Record::make();
  std::shared_ptr<CoursePlanCopyMiddle> middle = std::make_shared<CoursePlanCopyMiddle>();
};

TEST_F(CoursePlanCopyMiddleTest, ItOpensOnTheChosenDateWithTheSourceWeeksLessons) {
  EXPECT_EQ(middle->monthLabel()->getText(), u"2026年12月");
  ASSERT_EQ(middle->chips().size(), 4u);
  EXPECT_EQ(middle->chips()[0]->backgroundAlpha(), 1) << "the week shown is filled";
  EXPECT_EQ(middle->chips()[1]->backgroundAlpha(), 0);
  // Index 2 is Wednesday, counted from Monday as 0, which agrees with currentDate.
  EXPECT_EQ(middle->left()->markedIndex(), 2);
  EXPECT_EQ(middle->list()->numChildren(), 1);
  EXPECT_EQ(middle->getWeekStr(), u"第1周【周三】");
  // The target opens as the source week, so at first the lessons keep the dates they had.
  expectDatedFor(2026, 12, 1);
}

// The taps build on each other, starting from December 2026: the right arrow leads to January
// 2027, the left arrow back to December 2026, and the middle of the bar changes nothing in the
// month.
TEST_F(CoursePlanCopyMiddleTest, TheArrowsRollTheYearAndEveryMonthStartsOnWeekOne) {
  const auto& bar = *middle->monthBar();
  const double r = Theme::ratio;
  const struct {
    // The arrows are hit 30 units from either end, scaled by the theme ratio like the layout.
    double x;
    int year, month;
  } taps[] = {
      {bar.width() - 30 * r, 2027, 1},  // December goes on to January
      {30 * r, 2026, 12},               // and back
      {bar.width() / 2, 2026, 12},      // the middle stays in the month
  };
  for (const auto& t : taps) {
    // Moves to week 3 first. Otherwise the return to week 1 could not be told from a week that was
    // never touched, least of all for the tap in the middle.
    middle->chooseWeek(middle->chips()[2]->x() + 5);
    ASSERT_EQ(middle->currentWeek, 3);
    tapBar(bar, t.x);
    EXPECT_EQ(middle->currentYear, t.year);
    EXPECT_EQ(middle->currentMonth, t.month);
    EXPECT_EQ(middle->monthLabel()->getText(), MonthWeek::getYearMonthStr(t.year, t.month));
    EXPECT_EQ(middle->currentWeek, 1);
    EXPECT_EQ(middle->currentDate, dateOf(t.year, t.month, 1, 0)) << "its Monday is listed";
    // The Monday lesson is the only one listed, but the Wednesday lesson is re-dated as well.
    EXPECT_EQ(middle->list()->numChildren(), 1);
    expectDatedFor(t.year, t.month, 1);
  }
}

TEST_F(CoursePlanCopyMiddleTest, TheWeekStripTakesTheChipUnderTheTapAndNothingRightOfTheLast) {
  const auto& strip = *middle->weekStrip();
  const auto& chips = middle->chips();
  // The second tap hits the week already chosen and must give the same dates. Week 1 starts on 7
  // December, so week 4 starts on the 28th and its Wednesday is the 30th.
  for (int twice = 0; twice < 2; ++twice) {
    tapBar(strip, chips[3]->x() + chips[3]->width() / 2);
    EXPECT_EQ(middle->currentWeek, 4);
    EXPECT_EQ(middle->currentDate, dateOf(2026, 12, 4, 0));
    expectDatedFor(2026, 12, 4);
  }
  EXPECT_EQ(chips[3]->backgroundAlpha(), 1);
  EXPECT_EQ(chips[0]->backgroundAlpha(), 0);
  // Five units from the right end lies past the fourth chip, so the choice and the dates stay on
  // week 4.
  tapBar(strip, strip.width() - 5);
  EXPECT_EQ(middle->currentWeek, 4);
  expectDatedFor(2026, 12, 4);
}

}  // namespace
}  // namespace orvo::teacher::manager::courseplan
