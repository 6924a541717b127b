// The week schedule's calendar, order, zones and edit-mode taps, against tavelo-server with
// the app's clock standing at a chosen day.
#include "teacher/manager/courseplan/CoursePlans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScheduleRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/DateChoser.h"
#include "framework/component/FormItem.h"
#include "framework/component/Label.h"
#include "framework/component/List.h"
#include "framework/system/Application.h"
#include "framework/system/PopUp.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"
#include "teacher/head/Head.h"
#include "teacher/manager/courseplan/CoursePlanAdd.h"
#include "teacher/manager/courseplan/CoursePlanCopy.h"
#include "teacher/manager/courseplan/CoursePlanCopyMiddle.h"
#include "teacher/manager/courseplan/CoursePlanItem.h"
#include "teacher/manager/courseplan/CoursePlanLeft.h"

namespace orvo::teacher::manager::courseplan::test {
namespace {

using framework::system::Application;
using framework::system::PopUp;
using framework::system::Theme;
using platform::value::Value;

// Cuts a date down to its day, so that a time of day carried along can't make a comparison fail.
std::u16string shownDate(const Value& date) {
  return framework::tools::DateUtil::formatDate(date, u"yyyy-MM-dd");
}

// Reads cells until cell(i) gives null, so a column with too many or too few days shows up as a
// different list.
std::vector<std::u16string> columnDates(const CoursePlanLeft& column) {
  std::vector<std::u16string> out;
  for (int i = 0; column.cell(i); ++i) out.push_back(column.cell(i)->data().toString());
  return out;
}

TEST(CoursePlans, OpensOnTheMonthWeekOfTodayWithUnpublishedLessonsFirstByTime) {
  // Thursday 1 October 2026; 1 September was a Tuesday.
  ScheduleRoad s(u"2026-10-01 09:30", [](ScheduleRoad& road) {
    // The rows go in as 10:00, 08:00, 09:00 with the 08:00 one published. Neither insertion order
    // nor plain time order gives the expected list, so both sort keys are tested.
    road.insertLesson(u"2026-10-01", "10:00", "11:00", "0");
    road.insertLesson(u"2026-10-01", "08:00", "09:00", "1", 2);
    road.insertLesson(u"2026-10-01", "09:00", "10:00", "0", 3);
  });
  const auto plans = s.plans();
  EXPECT_EQ(plans->currentYear, 2026);
  // The month is that of the week's Monday, 28 September, and not the calendar month of today.
  EXPECT_EQ(plans->currentMonth, 9);
  EXPECT_EQ(plans->currentWeek(), 4);
  EXPECT_EQ(plans->monthLabel()->getText(), u"2026年09月");
  EXPECT_EQ(columnDates(*plans->left()),
            (std::vector<std::u16string>{u"2026-09-28", u"2026-09-29", u"2026-09-30", u"2026-10-01",
                                         u"2026-10-02", u"2026-10-03", u"2026-10-04"}));
  EXPECT_EQ(plans->left()->markedIndex(), 3);
  EXPECT_EQ(plans->getWeekStr(), u"第4周【周四】");
  EXPECT_EQ(s.listed(), (std::vector<std::u16string>{u"09:00-10:00 未发布 乐高编程-编程入门班",
                                                     u"10:00-11:00 未发布 创意美术-美术一班",
                                                     u"08:00-09:00 已发布 少儿英语-英语启蒙班"}));

  // Only the reply to the date asked for last fills the list.
  s.insertLesson(u"2026-10-02", "13:00", "14:00", "0");
  // Both queries are sent before anything settles, so two replies are on their way. 1 October has
  // three lessons and 2 October one: a list of one or four would mean that the earlier query's
  // reply was used or added.
  plans->query(u"2026-10-02");
  plans->query(u"2026-10-01");
  s.road.settle();
  EXPECT_EQ(s.listed().size(), 3u);
  // Cell 4 is Friday 2 October; the tap has to load that day's single lesson.
  s.tap(*plans->left()->cell(4));
  EXPECT_EQ(plans->currentDate(), u"2026-10-02");
  EXPECT_EQ(s.listed(), std::vector<std::u16string>{u"13:00-14:00 未发布 创意美术-美术一班"});
}

TEST(CoursePlans, MonthAndWeekChoicesStartFromAWeekMonday) {
  // Wednesday 10 June 2026, in week 2 of a June whose 1st is a Monday.
  ScheduleRoad s(u"2026-06-10 08:00");
  const auto plans = s.plans();
  ASSERT_EQ(plans->currentWeek(), 2);
  s.tap(*plans->weekLabel());
  auto weeks = std::dynamic_pointer_cast<framework::component::List>(PopUp::currentPop());
  ASSERT_TRUE(weeks);
  // The Mondays of June 2026 are the 1st, 8th, 15th, 22nd and 29th, hence five rows, and the 10th
  // falls in the second.
  EXPECT_EQ(weeks->numChildren(), 5);
  EXPECT_EQ(weeks->getValue().toString(), u"第2周");
  s.tap(*ScheduleRoad::weekRow(u"第1周"));
  EXPECT_EQ(columnDates(*plans->left()).front(), u"2026-06-01");
  EXPECT_EQ(columnDates(*plans->left()).back(), u"2026-06-07");
  // The day shown before was a Wednesday; choosing a week moves to its Monday and doesn't keep the
  // weekday.
  EXPECT_EQ(plans->currentDate(), u"2026-06-01");

  // On week 3, another month shows its week 1; on week 1 the label stays as it is.
  s.tap(*plans->weekLabel());
  // Week 3 is chosen first so that the change of month has a week to reset. 1 July is a Wednesday,
  // which makes Monday the 6th the start of week 1.
  s.tap(*ScheduleRoad::weekRow(u"第3周"));
  s.chooseMonth(2026, 7);
  EXPECT_EQ(plans->currentWeek(), 1);
  EXPECT_EQ(plans->weekLabel()->textField()->text().find(u"第1周"), 0u);
  EXPECT_NE(plans->weekLabel()->textField()->text().find(u"▲"), std::u16string::npos);
  EXPECT_EQ(plans->currentDate(), u"2026-07-06");
  // The label is compared as a whole before and after, because week 1 stays week 1 here while the
  // month and the date still move. The first Monday of August is the 3rd.
  const std::u16string label = plans->weekLabel()->getText();
  s.chooseMonth(2026, 8);
  EXPECT_EQ(plans->weekLabel()->getText(), label);
  EXPECT_EQ(plans->monthLabel()->getText(), u"2026年08月");
  EXPECT_EQ(plans->currentDate(), u"2026-08-03");
}

TEST(CoursePlans, TheMonthWheelsReachTenYearsOnAndTwentyNinthFebruaryBecomesTheTwentyEighth) {
  // Tuesday 29 February 2028; the week began on the 28th.
  ScheduleRoad s(u"2028-02-29 10:00", [](ScheduleRoad& road) {
    // The copy page opens only for a week that has lessons, so one is stored on the Monday of the
    // week shown.
    road.insertLesson(u"2028-02-28", "10:00", "11:00", "1");
  });
  const auto plans = s.plans();
  s.tap(*plans->monthLabel());
  auto wheels = std::dynamic_pointer_cast<framework::component::DateChoser>(PopUp::currentPop());
  ASSERT_TRUE(wheels);
  EXPECT_EQ(wheels->level, 2);
  // 2038 has no 29 February. The limit has to stop at the 28th and not roll over into March, while
  // the default date keeps the real 29th.
  EXPECT_EQ(shownDate(wheels->maximumDate), u"2038-02-28");
  EXPECT_EQ(shownDate(wheels->defaultDate), u"2028-02-29");
  // The wheels must be closed first, or the next tap would meet the pop-up layer instead of the
  // top bar.
  s.tapVeil();

  const auto& bar = *plans->topBar();
  s.tapAt(bar, bar.width() - 20 * Theme::ratio, bar.height() / 2);
  auto page = s.top<CoursePlanCopy>();
  ASSERT_TRUE(page);
  s.tap(*page->middle()->monthLabel());
  wheels = std::dynamic_pointer_cast<framework::component::DateChoser>(PopUp::currentPop());
  ASSERT_TRUE(wheels);
  // The copy page has month wheels of its own, and the same limit has to hold there.
  EXPECT_EQ(shownDate(wheels->maximumDate), u"2038-02-28");
  s.tapVeil();
}

// A started copy is recognised by its alert: the week shown has no lessons, so a tap that counts
// answers at once with the "no lessons" text and opens no page. 6 March 2030 is a Wednesday in the
// week of Monday the 4th, the first of that month.
TEST(CoursePlans, OnlyTheRightEndOfTheTopBarStartsTheCopy) {
  ScheduleRoad s(u"2030-03-06 10:00");
  const auto plans = s.plans();
  const auto& bar = *plans->topBar();
  const auto& button = *plans->copyButton();
  const double r = Theme::ratio;
  // The call count is taken after start-up, so a request sent by one of the dead taps would show
  // even if no alert came up.
  const int asked = s.calls();
  // The leftmost 20 design pixels of the button, and the bar left of it.
  const auto& week = *plans->weekLabel();
  // The first point is 10 design pixels inside the button's left edge, the second halfway between
  // the week label and the button.
  for (double x : {button.x() + 10 * r, (week.x() + week.width() + button.x()) / 2}) {
    s.tapAt(bar, x, bar.height() / 2);
    EXPECT_EQ(s.alert(), u"") << x;
  }
  EXPECT_EQ(s.calls(), asked);
  // On the button and right of it.
  for (double x : {button.x() + button.width() / 2, bar.width() - 10 * r}) {
    s.tapAt(bar, x, bar.height() / 2);
    // takeAlert() also closes the alert, which leaves the bar free for the second tap.
    EXPECT_EQ(s.takeAlert(), u"2030年03月第1周没有排课信息！") << x;
  }
}

TEST(CoursePlans, InEditModeAPublishedRowOpensReadOnlyAndAnUnpublishedOneOnlyToggles) {
  // No day is given, so the clock runs normally and the server's demo lessons of today fill the
  // list: row 0 is unpublished and row 1 published.
  ScheduleRoad s;
  const auto plans = s.plans();
  s.tapRight();
  ASSERT_EQ(s.rightText(), u"完成");
  auto draft = plans->row(0);
  ASSERT_FALSE(draft->published());
  s.tap(*draft);
  // An unchanged top page proves that the tap opened no editor; the tick and the selected ids
  // below show what it did instead.
  EXPECT_EQ(s.topPage().get(), static_cast<framework::component::UIComponent*>(s.head().get()));
  EXPECT_TRUE(draft->getValue().toBoolean());
  const auto ticked = plans->getSelectedItem().get(u"datas").as<framework::ArrayList>();
  ASSERT_TRUE(ticked);
  ASSERT_EQ(ticked->length(), 1);
  EXPECT_TRUE(ticked->getItemAt(0).looseEquals(draft->data().get(u"auid")));

  s.tap(*plans->row(1));
  auto editor = s.top<CoursePlanAdd>();
  ASSERT_TRUE(editor);
  // An empty mode means read-only. The week text is handed over with the lesson data and has to
  // match the one the schedule shows.
  EXPECT_EQ(editor->mode(), u"");
  EXPECT_EQ(editor->data().get(u"weekStr").toString(), plans->getWeekStr());
  Application::current()->back();
  // Opening a published row must not tick it, or it would be counted in the next publish or
  // delete.
  EXPECT_FALSE(plans->row(1)->getValue().toBoolean());
}

}  // namespace
}  // namespace orvo::teacher::manager::courseplan::test
