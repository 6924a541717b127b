// The course table end to end, the app headless against tavelo-server with the demo data and
// the demo teacher (the week strip, the day's published lessons, the picker, the pull down,
// the lesson rows), and the week arithmetic and row texts on their own, also over a change of
// the clocks.
#include "teacher/course/table/CourseTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/perform/TeachingRoad.h"
#include "backstage/course/CoursePlan.h"
#include "backstage/course/MonthWeek.h"
#include "framework/component/DateChoser.h"
#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/PageTop.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/PopUp.h"
#include "framework/tools/DateUtil.h"
#include "platform/system/LocalTime.h"
#include "platform/text/TextField.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/rpc/MethodTable.h"
#include "support/server/CallRecorder.h"
#include "teacher/course/detail/CourseDetail.h"
#include "teacher/course/table/CourseItem.h"
#include "teacher/course/table/Top.h"
#include "teacher/course/table/WeekItem.h"
#include "teacher/head/Head.h"

namespace orvo::teacher::course::table {
namespace {

using framework::component::Page;
using framework::tools::DateUtil;
using platform::system::LocalTime;
using platform::value::Record;
using platform::value::Value;

// Goes through the local time, so the text names the day the device clock shows; a negative offset
// lies in the past.
std::u16string day(int offset) {
  const std::time_t t = std::time(nullptr) + offset * 86400L;
  std::tm tm{};
  localtime_r(&t, &tm);
  char out[16];
  std::strftime(out, sizeof out, "%Y-%m-%d", &tm);
  return platform::value::fromUtf8(out);
}

Value dateOf(std::u16string_view text) { return DateUtil::unformatDate(text, u"yyyy-MM-dd"); }

std::u16string plain(const framework::component::Label& label) { return label.textField()->text(); }

class CourseTableTest : public ::testing::Test {
 protected:
  // Opens the table by a tap on the picture in the home page's top bar and throws where a step
  // finds nothing: the fatal assertions of GoogleTest cannot be used in a constructor. A test body
  // can therefore count on a table with its top.
  CourseTableTest()
      : road({}, true, [this](server::rpc::MethodTable& m) {
          // Just these two methods are given to the recorder. The first test relies on it when it
          // reads the marks at index 0 and the day's lessons at index 1.
          const std::u16string plan(plim::backstage::course::CoursePlan::kClassPath);
          recorder.install(m, {{plan, u"getCoursesForTeacher"}, {plan, u"queryAll"}});
        }) {
    auto bar = road.head()->top();
    if (!bar || !bar->moreImg()) throw std::runtime_error("no course-table picture");
    // Drops what was recorded while the app started, so that index 0 is a call made by opening the
    // table.
    recorder.clear();
    road.tap(*bar->moreImg());
    auto page = road.top<Page>();
    if (page) table = std::dynamic_pointer_cast<CourseTable>(page->pageMiddleUI());
    if (!table || !table->top()) throw std::runtime_error("the course table did not open");
  }

  std::vector<std::u16string> tileDates() const {
    std::vector<std::u16string> out;
    for (const auto& item : table->top()->items())
      out.push_back(item->data().get(u"time").toString());
    return out;
  }
  std::shared_ptr<WeekItem> selected() const {
    for (const auto& item : table->top()->items())
      if (item->selected()) return item;
    return nullptr;
  }
  std::vector<std::u16string> rowTitles() const {
    std::vector<std::u16string> out;
    for (const auto& row : table->rows()) out.push_back(row->data().get(u"class_title").toString());
    return out;
  }
  // Moves the table to a day through refreshData(), which rebuilds the week and the month bar too;
  // a tap on a tile leaves the month bar alone. The settle() comes last so that tiles and rows can
  // be read right after the call.
  void show(std::u16string_view date) {
    table->top()->selectedDate = dateOf(date);
    table->top()->refreshData();
    road.settle();
  }

  // Has to stand before road: the callback given to road's constructor installs this recorder.
  // Members go in reverse order, so it also outlives road.
  tests::CallRecorder recorder;
  TeachingRoad road;
  std::shared_ptr<CourseTable> table;
};

TEST_F(CourseTableTest, OpensOnTodaysWeekAndTodaysPublishedLessons) {
  EXPECT_EQ(road.stackTitles(), (std::vector<std::u16string>{u"课堂,学生", u"课程表"}));
  // Taken from Top itself, so this shows that the strip holds what weekDates() gives; whether that
  // is right is tested apart, in WeekStrip.
  const auto week = Top::weekDates(dateOf(day(0)));
  EXPECT_EQ(tileDates(), week);
  ASSERT_TRUE(selected());
  EXPECT_EQ(selected()->data().get(u"time").toString(), day(0));
  EXPECT_EQ(plain(*table->top()->lineLabel()).substr(0, 3), u"今天，");
  EXPECT_EQ(plain(*table->top()->monthLabel()),
            DateUtil::formatDate(dateOf(day(0)), u"yyyy年MM月"));
  EXPECT_EQ(table->currentTime, day(0));
  EXPECT_EQ(rowTitles(), (std::vector<std::u16string>{u"创意美术", u"少儿英语", u"乐高编程"}))
      << "by start, without the day's draft";
  EXPECT_TRUE(table->rows()[0]->leftBackground);
  EXPECT_FALSE(table->rows()[1]->leftBackground);

  // The marks were asked with the seven dates, the institution as a text, the user as an
  // integer; the day's lessons with the published condition.
  const auto kinds = recorder.callsWithKinds();
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], "orvo.plim.backstage.course.CoursePlan.getCoursesForTeacher list,text,int");
  // The inside of the JSON list, built by hand: the first date gets no comma before it, each later
  // one does.
  std::string dates;
  for (const auto& d : week)
    dates += (dates.empty() ? "\"" : ",\"") + platform::value::toUtf8(d) + "\"";
  EXPECT_EQ(recorder.callsWithArguments()[0],
            "orvo.plim.backstage.course.CoursePlan.getCoursesForTeacher [[" + dates + "],\"1\",2]");
  EXPECT_NE(recorder.callsWithArguments()[1].find("[\"is_release\",\"=\",\"1\"]"),
            std::string::npos);
  EXPECT_TRUE(road.shot("course-table.png"));

  // A row opens its lesson.
  road.tap(*table->rows()[1]);
  auto page = road.top<detail::CourseDetail>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->data().get(u"class_title").toString(), u"少儿英语");
}

TEST_F(CourseTableTest, DaysWithLessonsAreMarkedInColourFromTodayAndGreyBefore) {
  for (const auto& item : table->top()->items()) {
    const std::u16string html = item->dateLabel->textField()->htmlText();
    const bool has = item->data().get(u"hasCourse").toBoolean();
    // Compares two truth values, so a mark without lessons fails as well as lessons without a
    // mark.
    EXPECT_EQ(plain(*item->dateLabel).find(u"有课") != std::u16string::npos, has);
    if (has) {
      EXPECT_NE(html.find(u"#FF9933"), std::u16string::npos) << "the orange dot from today";
    }
  }
  // The week before: every day with lessons is grey.
  show(day(-7));
  // Without it the loop would pass having checked nothing if no day of that week had lessons.
  bool any = false;
  for (const auto& item : table->top()->items()) {
    if (!item->data().get(u"hasCourse").toBoolean()) continue;
    any = true;
    EXPECT_EQ(plain(*item->dateLabel).substr(plain(*item->dateLabel).size() - 3), u"•有课");
    EXPECT_EQ(item->dateLabel->textField()->htmlText().find(u"#FF9933"), std::u16string::npos);
  }
  EXPECT_TRUE(any);
  EXPECT_EQ(plain(*table->top()->lineLabel()).find(u"今天"), std::u16string::npos);
}

// 1 January 2027 is a Friday, so its strip begins on Sunday 27 December and holds days of two
// months. The tap changes the day loaded but not the month in the bar.
TEST_F(CourseTableTest, ATapOnADayOfTheOtherMonthKeepsTheMonthBar) {
  show(u"2027-01-01");
  EXPECT_EQ(plain(*table->top()->monthLabel()), u"2027年01月");
  EXPECT_EQ(tileDates().front(), u"2026-12-27");
  const auto strip = table->top()->strip();
  // A tile is a seventh of the strip wide, so a fourteenth is the middle of the first tile, here
  // the Sunday.
  const auto p = strip->localToGlobal({strip->width() / 14, strip->height() / 2});
  road.stage().tap(p.x, p.y);
  road.settle();
  // The expected text has 15 UTF-16 units. Only the end is compared, as the line may begin with
  // something more, like the 今天， it has for today.
  EXPECT_EQ(plain(*table->top()->lineLabel()).substr(plain(*table->top()->lineLabel()).size() - 15),
            u"2026年12月27日，星期日");
  EXPECT_EQ(plain(*table->top()->monthLabel()), u"2027年01月");
  EXPECT_EQ(table->currentTime, u"2026-12-27");
  // The pull down goes back to the day last loaded, its week rebuilt.
  table->reload();
  road.settle();
  EXPECT_EQ(plain(*table->top()->monthLabel()), u"2026年12月");
  EXPECT_EQ(selected()->data().get(u"time").toString(), u"2026-12-27");
}

// Two refreshes follow each other with no settle() between them, so the second is asked for while
// the first is still open. Were the answers of both added up, the strip would hold 14 tiles
// instead of 7.
TEST_F(CourseTableTest, AnswersOvertakenByANewerRequestAreDropped) {
  recorder.clear();
  table->top()->selectedDate = dateOf(day(1));
  table->top()->refreshData();
  table->top()->selectedDate = dateOf(day(0));
  table->top()->refreshData();
  road.settle();
  EXPECT_EQ(table->top()->items().size(), 7u) << "one week's tiles, not two";
  EXPECT_EQ(table->rows().size(), 3u) << "one day's rows";
  EXPECT_EQ(selected()->data().get(u"time").toString(), day(0));
}

TEST_F(CourseTableTest, ThePickerStopsOneYearAhead) {
  table->top()->openPicker();
  road.settle();
  auto picker = std::dynamic_pointer_cast<framework::component::DateChoser>(
      framework::system::PopUp::currentPop());
  ASSERT_TRUE(picker);
  // The limit counts from the server's date, not from the device clock. Both sides are compared as
  // days, without the time.
  const Value latest = plim::backstage::course::MonthWeek::sameDayYearsOn(
      Value(framework::system::OrvoSystem::serverDate()), 1);
  EXPECT_EQ(DateUtil::formatDate(picker->maximumDate, u"yyyy-MM-dd"),
            DateUtil::formatDate(latest, u"yyyy-MM-dd"));
  EXPECT_EQ(DateUtil::formatDate(picker->defaultDate, u"yyyy-MM-dd"), day(0));
  framework::system::PopUp::close();
}

TEST_F(CourseTableTest, RowsCountThePupilsNotRecordedOrSignedUp) {
  // The demo recorded yesterday's last lesson: two rated, one absent, one not yet.
  show(day(-1));
  ASSERT_EQ(table->rows().size(), 3u);
  // Four pupils less the three recorded leaves one; the absent pupil counts as recorded. The two
  // spaces before the count are non-breaking ones.
  EXPECT_EQ(plain(*table->rows()[2]->nameLine()), u"演示培训学校\u00A0\u00A01人未录");
  EXPECT_EQ(plain(*table->rows()[0]->nameLine()), u"演示培训学校\u00A0\u00A04人未录");
  EXPECT_EQ(plain(*table->rows()[0]->placeLine()), u"上海市上海市浦东新区演示路1号");
  show(day(1));
  EXPECT_EQ(plain(*table->rows()[0]->nameLine()), u"演示培训学校\u00A0\u00A04人上课");
  road.execute("UPDATE institutions SET address = '', brief_address = ''");
  show(day(2));
  EXPECT_EQ(plain(*table->rows()[0]->placeLine()), u"暂无地址") << "the default place setting";
}

// For a lesson that is over, the count is signed up less recorded: 12 and 9 give 3人未录, and nothing
// is written when the difference is 0. In the other two states recorded pupils play no part, so 12
// and 3 give 12人上课, and a 0 is written out.
TEST(CourseItem, TheCountFollowsTheStateAndTheRecordedPupils) {
  const struct {
    const char16_t* state;
    int signedUp, recorded;
    const char16_t* count;
  } cases[] = {
      {u"已上完", 12, 9, u"3人未录"},  {u"已上完", 12, 12, u""},
      {u"已上完", 0, 0, u""},          {u"上课中", 12, 3, u"12人上课"},
      {u"未上课", 12, 0, u"12人上课"}, {u"未上课", 0, 0, u"0人上课"},
  };
  for (const auto& c : cases) {
    const Value lesson(Record::make({{u"state", Value(c.state)},
                                     {u"signUpNum", Value(c.signedUp)},
                                     {u"registerdNum", Value(c.recorded)}}));
    EXPECT_EQ(CourseItem::countText(lesson), c.count)
        << platform::value::toUtf8(c.state) << " " << c.signedUp << "/" << c.recorded;
  }
}

TEST(WeekStrip, RunsFromSundayToSaturdayByCalendarDays) {
  const struct {
    const char16_t* date;
    const char16_t* sunday;
    const char16_t* saturday;
  } cases[] = {
      {u"2026-03-15", u"2026-03-15", u"2026-03-21"},  // a Sunday starts its strip
      {u"2026-03-21", u"2026-03-15", u"2026-03-21"},  // a Saturday ends it
      {u"2026-03-01", u"2026-03-01", u"2026-03-07"},
      {u"2026-12-31", u"2026-12-27", u"2027-01-02"},  // across a year
  };
  for (const auto& c : cases) {
    const auto dates = Top::weekDates(dateOf(c.date));
    ASSERT_EQ(dates.size(), 7u);
    EXPECT_EQ(dates.front(), c.sunday) << platform::value::toUtf8(c.date);
    EXPECT_EQ(dates.back(), c.saturday) << platform::value::toUtf8(c.date);
  }
  // No date gives no days, rather than the week of today.
  EXPECT_TRUE(Top::weekDates(Value::null()).empty());
}

// Where the clocks go forward or back, a day is 23 or 25 hours long: the strip still holds
// seven days, one each.
TEST(WeekStrip, ADaylightSavingChangeMovesNoDay) {
  const char* before = std::getenv("TZ");
  // A copy, because setenv() below may change the storage getenv() points to. The pointer itself
  // later only tells set from unset.
  const std::string kept = before ? before : "";
  setenv("TZ", "Europe/Berlin", 1);
  // localtime_r() need not look at TZ again by itself; tzset() makes the library take up the new
  // zone.
  tzset();
  // Dates where steps of 24 hours go wrong. Six of them back from Saturday 4 April 00:30 is
  // Saturday 28 March 23:30, because the 29th had only 23 hours; and 24 hours on from midnight of
  // Sunday 25 October it is still the 25th, 23:00.
  const struct {
    // Months count from 0, so 3 is April, 9 October and 2 March.
    double year, month, date, hours, minutes;
    const char16_t* sunday;
  } cases[] = {
      // Saturday just after midnight, the week after the clocks went forward on 29 March.
      {2026, 3, 4, 0, 30, u"2026-03-29"},
      // Saturday late evening, the week the clocks went back on 25 October.
      {2026, 9, 31, 23, 30, u"2026-10-25"},
      // The Sunday of the change itself, early.
      {2026, 2, 29, 0, 15, u"2026-03-29"},
  };
  for (const auto& c : cases) {
    const Value when(
        platform::value::Date{LocalTime::make(c.year, c.month, c.date, c.hours, c.minutes)});
    const auto dates = Top::weekDates(when);
    ASSERT_EQ(dates.size(), 7u);
    EXPECT_EQ(dates.front(), c.sunday) << DateUtil::formatDate(when).size();
    // Each date is read back in local time, in milliseconds. Neighbours must lie 23 to 25 hours
    // apart: a day named twice would give 0, a day left out at least 47.
    for (size_t i = 1; i < dates.size(); ++i) {
      const double a = dateOf(dates[i - 1]).asDate().time;
      const double b = dateOf(dates[i]).asDate().time;
      EXPECT_GE(b - a, 23 * 3600e3);
      EXPECT_LE(b - a, 25 * 3600e3);
    }
  }
  if (before)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(WeekItem, TheDayTextMarksLessonsInColourFromToday) {
  // The second argument of dayText() stands for today, here fixed to 12 March 2026, so the outcome
  // does not hang on the clock.
  const auto html = [](const char16_t* time, bool has) {
    return WeekItem::dayText(
        Value(Record::make({{u"time", Value(time)}, {u"hasCourse", Value(has)}})), u"2026-03-12");
  };
  EXPECT_NE(html(u"2026-03-12", true).find(u"#FF9933"), std::u16string::npos);
  EXPECT_NE(html(u"2026-03-13", true).find(u"有课"), std::u16string::npos);
  EXPECT_EQ(html(u"2026-03-11", true).find(u"#FF9933"), std::u16string::npos);
  EXPECT_NE(html(u"2026-03-11", true).find(u"•有课"), std::u16string::npos);
  EXPECT_EQ(html(u"2026-03-12", false).find(u"有课"), std::u16string::npos);
  // With the tag ends around it, a 05 would not match.
  EXPECT_NE(html(u"2026-03-05", false).find(u">5<"), std::u16string::npos) << "the day, no zero";
}

}  // namespace
}  // namespace orvo::teacher::course::table
