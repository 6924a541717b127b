// The tab "课堂" end to end, the app headless against tavelo-server on loopback with a fresh
// demo database and the demo teacher: today's published lessons one at a time, the arrows,
// the lesson page, the placeholders and what the home page's "录入表现" reads of the tab.
#include "teacher/course/CurrentCourse.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/perform/TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Application.h"
#include "framework/system/Theme.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/Failure.h"
#include "teacher/course/detail/CourseDetail.h"
#include "teacher/head/Head.h"

namespace orvo::teacher::course {
namespace {

using framework::component::Label;
using framework::component::UIComponent;
using platform::value::Value;

// Today's date and weekday name as the device clock has them.
std::u16string todayLine(const char16_t* start) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
  // Sunday comes first because tm_wday counts from 0 at Sunday.
  static const char16_t* kNames[] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                     u"星期四", u"星期五", u"星期六"};
  return platform::value::fromUtf8(day) + u"   " + kNames[tm.tm_wday] + u"  " + start;
}

// The note of the placeholder the tab shows, "" for none.
std::u16string placeholderNote(const CurrentCourse& tab) {
  // Looks at the tab's direct children and takes the first panel. A panel without a label gives ""
  // as well.
  for (int i = 0; i < tab.numChildren(); ++i)
    if (auto panel = std::dynamic_pointer_cast<Failure>(tab.getChildAt(i)))
      return panel->label() ? panel->label()->getText() : u"";
  return u"";
}

std::shared_ptr<Failure> placeholder(const CurrentCourse& tab) {
  for (int i = 0; i < tab.numChildren(); ++i)
    if (auto panel = std::dynamic_pointer_cast<Failure>(tab.getChildAt(i))) return panel;
  return nullptr;
}

// Holds no road: each test makes its own, since one of them has to change the database before the
// app first loads.
class CurrentCourseTest : public ::testing::Test {
 protected:
  std::shared_ptr<CurrentCourse> tab(TeachingRoad& road) {
    auto home = road.head();
    return home ? std::dynamic_pointer_cast<CurrentCourse>(home->currentCourse()) : nullptr;
  }
  // Taps the lesson box at x (design pixels from its left; negative from its right).
  void tapBox(TeachingRoad& road, CurrentCourse& t, double x) {
    // This assertion ends the helper and not the test that called it.
    ASSERT_TRUE(t.box());
    const double r = framework::system::Theme::ratio;
    // The ratio turns design pixels into stage pixels. With a ratio of 2 and a box 1400 wide, 40
    // gives 80 and -40 gives 1400 - 80 = 1320; the tap lands at half the box's height.
    const double at = x >= 0 ? x * r : t.box()->width() + x * r;
    const auto p = t.box()->localToGlobal({at, t.box()->height() / 2});
    road.stage().tap(p.x, p.y);
    road.settle();
  }
  std::u16string title(const CurrentCourse& t) {
    return t.currentCoursePlan.get(u"class_title").toString();
  }
};

TEST_F(CurrentCourseTest, TodaysLessonsShowOneAtATimeAndTheArrowsStopAtBothEnds) {
  TeachingRoad road({}, true);
  auto t = tab(road);
  ASSERT_TRUE(t);
  ASSERT_TRUE(t->currentCourses);
  EXPECT_EQ(t->currentCourses->length(), 3) << "the day's unpublished draft is left out";
  ASSERT_TRUE(t->boxLabel());
  EXPECT_EQ(t->boxLabel()->textField()->text(), todayLine(u"09:00") + u"\n创意美术");
  ASSERT_TRUE(t->footer());
  bool footerNote = false;
  for (int i = 0; i < t->footer()->numChildren(); ++i)
    if (auto l = std::dynamic_pointer_cast<Label>(t->footer()->getChildAt(i)))
      footerNote = footerNote || l->getText() == u"请及时录入学生表现和课堂记录过程，家长可见";
  EXPECT_TRUE(footerNote);
  EXPECT_NEAR(t->footer()->y() + t->footer()->height(), t->height(), 1) << "on the bottom edge";
  EXPECT_TRUE(road.shot("lesson-tab.png"));

  tapBox(road, *t, 40);
  EXPECT_EQ(t->currentIndex, 0) << "the first lesson has none before it";
  // Three taps on the right arrow move the index from 0 to 1, to 2 and then no further, so the
  // last title is expected twice.
  for (const char16_t* expected : {u"少儿英语", u"乐高编程", u"乐高编程"}) {
    tapBox(road, *t, -40);
    EXPECT_EQ(title(*t), expected);
  }
  EXPECT_EQ(t->currentIndex, 2) << "the last lesson has none after it";
  tapBox(road, *t, 40);
  EXPECT_EQ(title(*t), u"少儿英语");
  EXPECT_EQ(road.stackTitles().size(), 1u) << "an arrow never opens the lesson";

  // The lesson's middle opens its page with the lesson shown.
  tapBox(road, *t, 360);
  auto page = road.top<detail::CourseDetail>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), u"课程详情");
  // Compared as numbers, so it does not matter if one side holds the id as text.
  EXPECT_TRUE(page->data().get(u"auid").toNumber() == t->currentCoursePlan.get(u"auid").toNumber());
}

TEST_F(CurrentCourseTest, AReloadKeepsThePositionWhileTheLessonIsThereElseShowsTheFirst) {
  TeachingRoad road({}, true);
  auto t = tab(road);
  ASSERT_TRUE(t);
  t->next();
  t->refresh();
  road.settle();
  EXPECT_EQ(t->currentIndex, 1);
  EXPECT_EQ(title(*t), u"少儿英语");
  // Goes to the third lesson, the one taken back below.
  t->next();
  const auto lessons = road.todaysLessons();
  road.execute("UPDATE course_plans SET is_release = '0' WHERE auid = " +
               std::to_string(lessons[2]));
  // A pull down loads again the same way.
  t->executeEvent(t->scrollRefresh(), Value(true));
  road.settle();
  // Two lessons are left, so the former index 2 would point past the end; the tab starts over at
  // 0.
  EXPECT_EQ(t->currentIndex, 0);
  EXPECT_EQ(title(*t), u"创意美术");
}

TEST_F(CurrentCourseTest, WithoutALessonTheTabOffersTheCourseTable) {
  TeachingRoad road(
      [](TeachingRoad& r) {
        // Runs as the road's setup, so that the tab finds no published lesson at its first load.
        // The other days keep theirs.
        r.execute(
            "UPDATE course_plans SET is_release = '0' WHERE attend_date = date('now', "
            "'localtime')");
      },
      true);
  auto t = tab(road);
  ASSERT_TRUE(t);
  EXPECT_EQ(placeholderNote(*t), u"暂无课程");
  EXPECT_TRUE(t->currentCoursePlan.isNull());
  auto panel = placeholder(*t);
  ASSERT_TRUE(panel && panel->buttonLabel());
  EXPECT_EQ(panel->buttonLabel()->getText(), u"查看课表");
  road.tap(*panel->buttonLabel());
  EXPECT_EQ(road.stackTitles(), (std::vector<std::u16string>{u"课堂,学生", u"课程表"}));
}

TEST_F(CurrentCourseTest, ALessonGoneAtAReloadLeavesNothingToRateAndNoNetworkShowsItsPanel) {
  TeachingRoad road({}, true);
  auto t = tab(road);
  ASSERT_TRUE(t);
  ASSERT_FALSE(t->currentCoursePlan.isNull());
  road.execute("UPDATE course_plans SET is_release = '0'");
  t->refresh();
  road.settle();
  EXPECT_EQ(placeholderNote(*t), u"暂无课程");
  // The home page's entry goes by the tab's current lesson; had the reload kept the former one, it
  // would open for a lesson no longer published.
  road.tapEntry();
  EXPECT_EQ(road.dismissAlert(), u"没有课程！") << "no lesson shows, none is rated";

  // Publishes every lesson, the drafts too, so what follows asks only for some lesson to show and
  // for no title.
  road.execute("UPDATE course_plans SET is_release = '1'");
  t->refresh();
  road.settle();
  ASSERT_FALSE(t->currentCoursePlan.isNull());
  road.stopServer();
  t->refresh();
  road.settle();
  EXPECT_EQ(placeholderNote(*t), u"暂无网络\n请检查您的网络设置");
  // A failed load clears the current lesson just as an empty day does.
  EXPECT_TRUE(t->currentCoursePlan.isNull());
  EXPECT_EQ(road.dismissAlert(), u"") << "the panel, no alert";
  // The same failure is told differently here: refresh() shows the panel without an alert, the
  // pull down raises an alert and leaves what the tab shows.
  t->executeEvent(t->scrollRefresh(), Value(true));
  road.settle();
  EXPECT_EQ(road.dismissAlert(), u"网络请求失败");
  EXPECT_EQ(placeholderNote(*t), u"暂无网络\n请检查您的网络设置") << "the content stays";
}

TEST(CurrentCourseLine, TheWeekdayIsLeftOutOfATimeThatDoesNotRead) {
  // Between day and time stand three spaces, the weekday and two spaces; without a weekday the
  // five spaces remain. Month 13 does not read as a date. In 明天上午 09:30 all ten characters are
  // taken for the day, so nothing is left for the time. A day alone gets no weekday either, and an
  // empty text gives just the five spaces.
  const struct {
    const char16_t* time;
    const char16_t* line;
  } cases[] = {
      {u"2026-03-12 09:30", u"2026-03-12   星期四  09:30"},
      {u"2026-03-15 18:00", u"2026-03-15   星期日  18:00"},
      {u"2026-13-01 09:30", u"2026-13-01     09:30"},
      {u"明天上午 09:30", u"明天上午 09:30     "},
      {u"2026-03-12", u"2026-03-12     "},
      {u"", u"     "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CurrentCourse::firstLine(Value(c.time)), c.line) << platform::value::toUtf8(c.time);
}

}  // namespace
}  // namespace orvo::teacher::course
