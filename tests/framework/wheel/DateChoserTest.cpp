/*
 * Drives a date picker of one to three wheels with simulated finger drags and checks the date it
 * then shows. The fixture's picker() puts a configured picker into the scene and refreshes it,
 * which builds the wheels; turn() drags one wheel by whole rows and waits until it rests. The
 * change handler writes the shown date into the shared list `seen`, so a test can check both the
 * result and the number of changes. The clock fixed by the scene makes today 2026-12-26, on which
 * the expected year ranges depend. Tests that use several pickers clear `seen` or take the old
 * picker out between cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WheelScene.h"
#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/DateChoser.h"
#include "platform/system/LocalTime.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::system::LocalTime;
using platform::value::Date;
using platform::value::Value;

// Local midnight of a day; month from 1.
Value day(int year, int month, int date) {
  // LocalTime::make counts months from 0, so day(2020, 3, 9) passes 2 for March.
  return Value(Date{LocalTime::make(year, month - 1, date)});
}

// The centres of the wheels of a 720-wide picker at level 3: year 0-280, month 280-530, day
// 530-720.
constexpr double kYearX = 140, kMonthX = 405, kDayX = 625;

class DateChoserTest : public ::testing::Test {
 protected:
  // A picker 720 wide at (0, 0), refreshed; each change records the date it shows then.
  std::shared_ptr<DateChoser> picker(Value defaultDate, int level = 3,
                                     Value minimum = Value::null(), Value maximum = Value::null()) {
    auto p = std::make_shared<DateChoser>();
    // The picker joins the scene before its properties are set; they take effect at the refresh
    // below, so all of them must be set before it.
    scene.add(p, 0, 0, 720);
    p->level = level;
    p->defaultDate = defaultDate;
    p->minimumDate = minimum;
    p->maximumDate = maximum;
    p->setChange(Value(platform::value::makeFunction([this](const Value& picker, const Value& t) {
      EXPECT_TRUE(t.isNull());
      // Reading the date inside the handler shows what the screen would see at that moment, not
      // after later corrections.
      seen.push_back(utf8(picker.as<DateChoser>()->selectedDate()));
    })));
    p->refresh();
    return p;
  }
  // Moves the wheel at x by up to 6 rows (positive: to later rows), slowly, the finger
  // staying on the wheel.
  void turn(double x, int rows) {
    // Rows are 60 high and a finger moving up brings later rows, hence the minus sign: 3 rows give
    // dy = -180.
    const double dy = -60.0 * rows;
    // The start leaves room for 6 rows within the 420 high wheel: upwards from 400 to 40,
    // downwards from 10 to 370. With 20 steps a row the finger moves 3 a frame, so the release
    // adds no fling that would carry the wheel past the row.
    scene.drag(x, dy < 0 ? 400 : 10, dy, 20 * std::abs(rows));
  }

  WheelScene scene;
  std::vector<std::string> seen;
};

// Levels are clamped to 1 to 3, so -3 and 0 are stored as 1 and 7 as 3. Without a default date the
// picker opens on the scene's today.
TEST_F(DateChoserTest, TheLevelGivesOneToThreeWheelsShowingTheDefaultDate) {
  struct Case {
    int level;
    int stored;
    const char* shown;
    std::vector<double> widths;
  };
  for (const Case& c :
       {Case{-3, 1, "2026年", {720}}, Case{0, 1, "2026年", {720}}, Case{1, 1, "2026年", {720}},
        Case{2, 2, "2026年12月", {360, 360}}, Case{3, 3, "2026年12月26日", {280, 250, 190}},
        Case{7, 3, "2026年12月26日", {280, 250, 190}}}) {
    auto p = picker(Value::null(), c.level);
    EXPECT_EQ(p->level, c.stored);
    EXPECT_EQ(utf8(p->selectedDate()), c.shown) << c.level;
    ASSERT_EQ(p->numChildren(), static_cast<int>(c.widths.size())) << c.level;
    double x = 0;
    for (size_t i = 0; i < c.widths.size(); ++i) {
      auto wheel = std::dynamic_pointer_cast<ChooserItem>(p->getChildAt(static_cast<int>(i)));
      EXPECT_EQ(wheel->x(), x) << c.level << " wheel " << i;
      EXPECT_EQ(wheel->width(), c.widths[i]) << c.level << " wheel " << i;
      EXPECT_EQ(wheel->height(), 420);
      // Each wheel must start where the one before ends: at level 3 the left edges are 0, 280 and
      // 530, and the widths add up to 720.
      x += c.widths[i];
    }
    EXPECT_TRUE(p->defaultDate.isDate());  // today, stored back
  }
  auto p = picker(day(2020, 3, 9));
  EXPECT_EQ(p->yearChoser()->textHorizontalAlign(), u"right");
  EXPECT_EQ(p->monthChoser()->textHorizontalAlign(), u"center");
  EXPECT_EQ(p->dateChoser()->textHorizontalAlign(), u"left");
  EXPECT_EQ(p->dateChoser()->itemCount(), 31);
  EXPECT_EQ(utf8(p->selectedDate()), "2020年03月09日");
  EXPECT_TRUE(p->getValue().isNull());
  EXPECT_TRUE(seen.empty()) << "a build raises no change";
  p->refresh();  // again: the month and day wheels are rebuilt, not added
  EXPECT_EQ(p->numChildren(), 3);
}

// With the clock in 2026 and no bounds the rows run from 2016 to 2026, 11 in all. A minimum in
// 1966 gives 61 and a maximum in 2030 gives 15. A minimum after the maximum leaves no rows, and
// the shown date is then empty.
TEST_F(DateChoserTest, TheYearWheelRunsFromTheMinimumOrTenYearsBackToTheMaximumOrNow) {
  struct Case {
    Value minimum, maximum;
    int rows;
    const char* first;
  };
  for (const Case& c : {Case{Value::null(), Value::null(), 11, "2016年"},
                        Case{day(1966, 5, 1), Value::null(), 61, "1966年"},
                        Case{Value::null(), day(2030, 1, 1), 15, "2016年"},
                        Case{day(2030, 1, 1), day(2029, 1, 1), 0, ""}}) {
    auto p = picker(day(2100, 1, 1), 1, c.minimum, c.maximum);
    EXPECT_EQ(p->yearChoser()->itemCount(), c.rows);
    // A default outside the range selects the first year.
    EXPECT_EQ(utf8(p->selectedDate()), c.first);
  }
}

// When the month or year changes, a day that no longer exists becomes the last day of the new
// month: 31 January and three months on gives 30 April. Turning the day wheel itself past the end
// stops on its last row, so 28 February 2024 and three rows gives the 29th.
TEST_F(DateChoserTest, TheDayFollowsTheLengthOfTheMonth) {
  struct Case {
    Value from;
    double x;  // the wheel turned
    int rows;
    const char* result;
  };
  // Without this minimum the year wheel would begin in 2016, and the cases in 1900 and 2000 would
  // open on that first year instead.
  const Value since1890 = day(1890, 1, 1);
  for (const Case& c : {Case{day(2026, 1, 31), kMonthX, 3, "2026年04月30日"},
                        Case{day(2024, 1, 31), kMonthX, 1, "2024年02月29日"},
                        Case{day(2025, 1, 31), kMonthX, 1, "2025年02月28日"},
                        Case{day(1900, 1, 31), kMonthX, 1, "1900年02月28日"},
                        Case{day(2000, 1, 31), kMonthX, 1, "2000年02月29日"},
                        Case{day(2024, 2, 29), kYearX, 1, "2025年02月28日"},
                        Case{day(2024, 2, 28), kDayX, 3, "2024年02月29日"},
                        Case{day(2026, 4, 29), kDayX, 2, "2026年04月30日"}}) {
    seen.clear();
    auto p = picker(c.from, 3, since1890);
    turn(c.x, c.rows);
    EXPECT_EQ(utf8(p->selectedDate()), c.result);
    // One change, after every wheel was set.
    EXPECT_EQ(seen, std::vector<std::string>{c.result});
    // The next case puts its picker on the same spot, so this one leaves the tree first.
    scene.root->removeChild(p.get());
  }
  // A year of three digits is read whole: 996 is a leap year.
  auto p = picker(day(996, 1, 31), 3, day(996, 1, 1), day(1000, 1, 1));
  turn(kMonthX, 1);
  EXPECT_EQ(utf8(p->selectedDate()), "996年02月29日");
}

// Turning may pass a bound, and the picker then moves its wheels back to it. From 20 May two
// months on is 20 July, after 15 June, so month and day both return to 15 June. One month on from
// 1 May at level 2 is 1 June, which is still allowed.
TEST_F(DateChoserTest, AChoiceBeyondABoundGoesBackToTheBound) {
  struct Case {
    int level;
    Value from, minimum, maximum;
    double x;
    int rows;
    const char* result;
  };
  const Value none = Value::null();
  const Value june15 = day(2026, 6, 15);
  for (const Case& c : {
           // Level 3: any later date selects the maximum's rows; the maximum itself stays.
           Case{3, day(2026, 6, 15), none, june15, kMonthX, 1, "2026年06月15日"},
           Case{3, day(2026, 6, 15), none, june15, kDayX, 1, "2026年06月15日"},
           Case{3, day(2026, 6, 14), none, june15, kDayX, 1, "2026年06月15日"},
           Case{3, day(2026, 5, 20), none, june15, kMonthX, 2, "2026年06月15日"},
           // Level 2: the first of the month counts.
           Case{2, day(2026, 5, 1), none, june15, kMonthX, 2, "2026年06月"},
           Case{2, day(2026, 5, 1), none, june15, kMonthX, 1, "2026年06月"},
           // The minimum the same way, read before any correction for the maximum.
           Case{3, day(2020, 3, 12), day(2020, 3, 10), none, kDayX, -3, "2020年03月10日"},
           Case{2, day(2020, 6, 1), day(2020, 3, 10), none, kMonthX, -4, "2020年03月"},
           Case{3, day(2020, 3, 12), day(2020, 3, 10), none, kDayX, -1, "2020年03月11日"},
       }) {
    seen.clear();
    auto p = picker(c.from, c.level, c.minimum, c.maximum);
    // At level 2 the month wheel spans 360 to 720, so its centre, 540, replaces the x of the case.
    turn(c.level == 2 ? 540 : c.x, c.rows);
    EXPECT_EQ(utf8(p->selectedDate()), c.result) << c.result << " by " << c.rows;
    // Going back to the bound is part of the same change: one entry, holding the corrected date,
    // even where the picker ends on the date it started from.
    EXPECT_EQ(seen, std::vector<std::string>{c.result});
    scene.root->removeChild(p.get());
  }
}

// Bounds are applied when a wheel is turned, not when the picker is built, so 31 August stays on
// show although the maximum is 15 June.
TEST_F(DateChoserTest, ABuildCorrectsNothingAndOneYearWheelNeverCorrects) {
  const Value june15 = day(2026, 6, 15);
  auto p = picker(day(2026, 8, 31), 3, Value::null(), june15);
  EXPECT_EQ(utf8(p->selectedDate()), "2026年08月31日");
  // The first picker stays in the scene beneath this one, so the drag at 360 reaches the new
  // single wheel, whose centre that is. Two rows on from 2024 is 2026.
  p = picker(day(2024, 1, 1), 1, Value::null(), june15);
  EXPECT_EQ(p->yearChoser()->itemCount(), 11);
  turn(360, 2);
  EXPECT_EQ(utf8(p->selectedDate()), "2026年");
  EXPECT_EQ(seen, std::vector<std::string>{"2026年"});
}

TEST_F(DateChoserTest, AWheelSettlingOnItsSelectedRowRaisesNothing) {
  picker(day(2026, 3, 3));
  // A move of 12 is less than half a row of 60, so the wheel snaps back to the row it left.
  scene.drag(kDayX, 300, -12, 4);
  // 210 is the middle of the wheel's height, inside the band from 180 to 240 that holds the
  // selected row. Unlike drag(), a tap does not settle the scene by itself, hence the call after
  // it.
  scene.stage.tap(kMonthX, 210);
  scene.settle();
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace orvo::framework::component::test
