/*
 * Tests a seven-day date column on a headless stage, with the clock fixed so that "today" falls
 * inside the first week shown. The fixture builds the column from the dates of a month week,
 * collects what its click callback reports, and taps cells through the stage as a user would. The
 * tests then compare three things that move separately: the marked cell, the current date and the
 * reported dates.
 */
#include "teacher/manager/courseplan/CoursePlanLeft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backstage/course/MonthWeek.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "framework/tools/DateUtil.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/system/WallClock.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::teacher::manager::courseplan {
namespace {

using framework::system::Theme;
using platform::system::WallClock;
using platform::value::Value;
using plim::backstage::course::MonthWeek;

class CoursePlanLeftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Theme::reset();
    // Thursday 1 October 2026, in week 4 of September.
    const double today =
        framework::tools::DateUtil::unformatDate(u"2026-10-01 09:30", u"yyyy-MM-dd HH:mm")
            .asDate()
            .time;
    // The old source is kept because the clock is shared by the whole process; TearDown puts it
    // back so that later tests don't run on this fixed day.
    previous_ = WallClock::setSource([today] { return today; });
  }
  void TearDown() override {
    if (column) stage.stage().removeChild(column.get());
    WallClock::setSource(previous_);
  }

  void build(int32_t year, int32_t month, int32_t week) {
    column = std::make_shared<CoursePlanLeft>();
    // The dates and the callback are set before refresh(), which builds the cells from them. A
    // report made while building would therefore land in `chosen`.
    column->dates = MonthWeek::getDates(year, month, week);
    column->clickComplete = Value(
        platform::value::makeFunction([this](Value date) { chosen.push_back(date.toString()); }));
    column->setWidth(240);
    column->setHeight(1000);
    column->refresh();
    stage.stage().addChild(column);
  }
  void tapCell(int index) {
    const auto cell = column->cell(index);
    // The middle of the cell is taken in its own coordinates and converted, since the stage
    // expects a tap in global ones.
    const auto p = cell->localToGlobal({cell->width() / 2, cell->height() / 2});
    stage.tap(p.x, p.y);
    stage.advance(0);
  }

  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<CoursePlanLeft> column;
  std::vector<std::u16string> chosen;
  WallClock::Source previous_;
};

TEST_F(CoursePlanLeftTest, TheWeekShowsYearDayAndWeekdayWithTodayMarked) {
  // 1 September 2026 is a Tuesday, so week 1 starts on Monday the 7th and week 4 on the 28th. That
  // week runs to 4 October, which puts Thursday 1 October at index 3.
  build(2026, 9, 4);
  EXPECT_EQ(column->currentDate, u"2026-10-01");
  EXPECT_EQ(column->markedIndex(), 3);
  EXPECT_TRUE(chosen.empty()) << "building chooses nothing";
  const auto monday = column->cell(0);
  EXPECT_EQ(monday->data().toString(), u"2026-09-28");
  EXPECT_EQ(monday->valueField(), u"0");
  EXPECT_DOUBLE_EQ(monday->height(), 150 * Theme::ratio);
  const std::u16string text = monday->textField()->text();
  for (const char16_t* part : {u"2026", u"09/28", u"【周一】"})
    EXPECT_NE(text.find(part), std::u16string::npos) << platform::value::toUtf8(part);
  EXPECT_NE(column->cell(6)->textField()->text().find(u"【周日】"), std::u16string::npos);
  EXPECT_EQ(column->cell(3)->fontColor(), Theme::systemColor);
  EXPECT_EQ(monday->fontColor(), Theme::fontColor);

  // Another week holds no today: nothing is marked.
  build(2026, 10, 1);
  // Week 1 of October starts on its first Monday, the 5th, four days after today.
  EXPECT_EQ(column->markedIndex(), -1);
}

TEST_F(CoursePlanLeftTest, ChoosingADateMarksItAloneAndReportsOnlyDatesOfTheColumn) {
  build(2026, 9, 4);
  tapCell(1);
  EXPECT_EQ(chosen, std::vector<std::u16string>{u"2026-09-29"});
  EXPECT_EQ(column->markedIndex(), 1);
  EXPECT_EQ(column->currentDate, u"2026-09-29");
  EXPECT_EQ(column->cell(3)->fontColor(), Theme::fontColor);

  // The cases run in order on one column and build on each other. 2 November lies outside the
  // week, so it becomes the current date but marks and reports nothing; null and the empty text
  // then clear no date, which is why both still expect 2 November.
  const struct {
    Value date;
    int marked;
    std::u16string current;
    bool reported;
  } cases[] = {
      {Value(u"2026-10-04"), 6, u"2026-10-04", true},
      {Value(u"2026-11-02"), -1, u"2026-11-02", false},
      {Value::null(), -1, u"2026-11-02", false},
      {Value(u""), -1, u"2026-11-02", false},
      {Value(u"2026-09-28"), 0, u"2026-09-28", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date.toUtf8());
    chosen.clear();
    column->setValue(c.date);
    EXPECT_EQ(column->markedIndex(), c.marked);
    EXPECT_EQ(column->currentDate, c.current);
    EXPECT_EQ(chosen.size(), c.reported ? 1u : 0u);
  }

  // Without cells a value changes nothing.
  auto empty = std::make_shared<CoursePlanLeft>();
  // No dates were given, so refresh() makes no cells but still sets the current date to today.
  empty->refresh();
  empty->setValue(Value(u"2026-09-29"));
  EXPECT_EQ(empty->currentDate, u"2026-10-01");
}

}  // namespace
}  // namespace orvo::teacher::manager::courseplan
