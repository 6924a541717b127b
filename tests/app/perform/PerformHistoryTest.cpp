// A pupil's performance history against the server: the cards under their month headers, the
// pages, the placeholders, and the card's own lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TeachingRoad.h"
#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/tools/DateUtil.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "teacher/Failure.h"
#include "teacher/course/CourseService.h"
#include "teacher/perform/detail/PerformDetialItem.h"
#include "teacher/perform/detail/StudentPerforms.h"
#include "teacher/perform/detail/StudentSinglePerform.h"

namespace orvo::teacher::perform::detail {
namespace {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Application;
using platform::value::Record;
using platform::value::Value;

// What the list shows, top to bottom: "# " + a header's text, a card's comment, or
// "placeholder: " + its note.
std::vector<std::string> shown(const StudentPerforms& page) {
  // Walks the list in display order and turns each child into one line, so a test can compare a
  // whole page at once. Children of other types are left out, and a page without a list gives an
  // empty result.
  std::vector<std::string> out;
  const auto& list = page.list();
  for (int i = 0; list && i < list->numChildren(); ++i) {
    auto child = list->getChildAt(i);
    if (auto card = std::dynamic_pointer_cast<PerformDetialItem>(child))
      out.push_back(card->data().get(u"content").toUtf8());
    else if (auto header = std::dynamic_pointer_cast<Label>(child))
      out.push_back("# " + platform::value::toUtf8(header->getText()));
    else if (auto failure = std::dynamic_pointer_cast<Failure>(child))
      out.push_back("placeholder: " + platform::value::toUtf8(failure->label()->getText()));
  }
  return out;
}

// Holds one lesson and one of its pupils, both read from the running server. Tests fill the
// pupil's history either through the service or by SQL, open the page and compare it with shown().
class PerformHistoryTest : public ::testing::Test {
 protected:
  PerformHistoryTest() {
    lesson = road.todaysLessons()[1];  // the demo's lesson with a record
    pupil = road.pupilsOf(lesson)[0];
  }

  // The page gets only the pupil's id and loads the rest itself. Settling before returning means
  // that callers see the first page of entries already laid out.
  std::shared_ptr<StudentPerforms> open(int64_t baby) {
    auto page = std::make_shared<StudentPerforms>();
    page->setData(Value(Record::make({{u"id", Value(static_cast<double>(baby))}})));
    Application::current()->addPage(page);
    road.settle();
    return page;
  }
  // An entry of the pupil at `dateline` in a lesson of its own, its comment the dateline.
  void seed(const std::string& dateline) {
    // The counter is static and so runs on across the tests: the first lesson gets 7001, the next
    // 7002, and no two seeded lessons share an id.
    static int next = 7000;
    const std::string id = std::to_string(++next);
    // The new lesson borrows its class from the fixture's lesson. The dateline also serves as the
    // comment, so the cards listed by shown() reveal their order directly. It goes into the SQL as
    // it stands and must not contain quotes.
    road.execute(
        "INSERT INTO course_plans (auid, org_id, attend_time, finish_time, class_id)"
        " SELECT " +
        id +
        ", 1, '2025-03-12 14:00', '2025-03-12 15:30', class_id FROM"
        " course_plans WHERE auid = " +
        std::to_string(lesson) +
        ";"
        "INSERT INTO performs (org_id, course_plan_id, baby_id, uid, initiative_id,"
        " independ_id, heart_id, cognitive_style_id, date_id, perform, content, files,"
        " dateline) VALUES (1, " +
        id + ", " + std::to_string(pupil) + ", 2, 1, 1, 1, 1, 1, 'A', '" + dateline + "', '', '" +
        dateline + "')");
  }

  TeachingRoad road;
  int64_t lesson = 0;
  int64_t pupil = 0;
};

TEST_F(PerformHistoryTest, AnEntryMadeOnTheRoadShowsAsACardUnderItsMonth) {
  // The service takes the pupils as a list of records with a baby_id each; here the list has just
  // one.
  const Value pupils = Value(framework::ArrayList::make(Value(platform::value::Array::of(
      {Value(Record::make({{u"baby_id", Value(static_cast<double>(pupil))}}))}))));
  const Value entry(Record::make({{u"files", Value(u"")},
                                  {u"initiative_id", Value(3)},
                                  {u"independ_id", Value(1)},
                                  {u"heart_id", Value(2)},
                                  {u"cognitive_style_id", Value(3)},
                                  {u"date_id", Value(4)},
                                  {u"perform", Value(u"积极开口跟读")},
                                  {u"content", Value(u"会唱颜色歌了")}}));
  // The id of the record already stored for this lesson. The query must find a row, as its first
  // result is used unchecked, hence the fixture's choice of a lesson that has one.
  const Value record = Value(road.rows("SELECT id FROM class_performs WHERE course_plan_id = " +
                                       std::to_string(lesson))[0]);
  Value answer;
  course::CourseService::addDiay(
      pupils, entry, Value(static_cast<double>(lesson)), record,
      Value(platform::value::makeFunction([&answer](Value v) { answer = v; })));
  road.settle();
  // The type is tested before the value is read, so a missing or different answer fails here and
  // not inside asBool.
  ASSERT_TRUE(answer.isBool() && answer.asBool());
  // The first page holds what was recorded before the second it is asked in.
  road.execute("UPDATE performs SET dateline = datetime(dateline, '-2 seconds')");

  auto page = open(pupil);
  const auto items = shown(*page);
  // One header and one card. The header's text depends on the current month, so only its mark is
  // compared.
  ASSERT_EQ(items.size(), 2u) << ::testing::PrintToString(items);
  EXPECT_EQ(items[0].substr(0, 2), "# ");
  EXPECT_EQ(items[1], "会唱颜色歌了");
  auto card = std::dynamic_pointer_cast<PerformDetialItem>(page->list()->getChildAt(1));
  EXPECT_EQ(card->data().get(u"class_title").toString(), u"少儿英语");
  // The comparison stops after seven characters, four of title, two spaces and the first of the
  // weekday, because the rest changes with the day the test is run.
  EXPECT_EQ(card->lessonLabel()->getText().substr(0, 7), u"少儿英语  周");
  EXPECT_GT(card->height(), card->box()->height());
  EXPECT_TRUE(road.shot("student-performs.png"));
}

// Twelve entries against a page size of ten: the first page ends in the middle of January, the
// second brings the last two and the third is empty. The list then goes through a restart and two
// kinds of network failure.
TEST_F(PerformHistoryTest, PagesKeepTheirMonthsAndTheNextStartsAfterTheLastCard) {
  // Three Januaries fit on the first page and the fourth does not, which puts the page break
  // inside a month. The last entry is a March again, but of the year before.
  for (const char* t :
       {"2025-03-30 10:00:00", "2025-03-02 10:00:00", "2025-02-27 10:00:00", "2025-02-20 10:00:00",
        "2025-02-15 10:00:00", "2025-02-10 10:00:00", "2025-02-05 10:00:00", "2025-01-20 10:00:00",
        "2025-01-10 10:00:00", "2025-01-05 10:00:00", "2025-01-02 10:00:00", "2024-03-15 10:00:00"})
    seed(t);
  auto page = open(pupil);
  // Thirteen lines are ten cards, newest first, plus the headers of three months.
  EXPECT_EQ(shown(*page),
            (std::vector<std::string>{"# 2025年03月", "2025-03-30 10:00:00", "2025-03-02 10:00:00",
                                      "# 2025年02月", "2025-02-27 10:00:00", "2025-02-20 10:00:00",
                                      "2025-02-15 10:00:00", "2025-02-10 10:00:00",
                                      "2025-02-05 10:00:00", "# 2025年01月", "2025-01-20 10:00:00",
                                      "2025-01-10 10:00:00", "2025-01-05 10:00:00"}));
  page->reloadPerforms();
  road.settle();
  auto all = shown(*page);
  // The thirteen lines from before, two more cards and one new header make sixteen.
  ASSERT_EQ(all.size(), 16u);
  EXPECT_EQ(
      std::vector<std::string>(all.begin() + 13, all.end()),
      (std::vector<std::string>{"2025-01-02 10:00:00", "# 2024年03月", "2024-03-15 10:00:00"}))
      << "January goes on without a second header; March of another year gets its own";
  page->reloadPerforms();
  road.settle();
  EXPECT_EQ(shown(*page), all) << "an empty page ends the list";

  // A pull down starts over.
  page->refreshPerforms();
  road.settle();
  // Back to the thirteen lines of the first page: the cards loaded later are gone and nothing is
  // doubled.
  EXPECT_EQ(shown(*page).size(), 13u);

  // Without a server the two ways of loading differ. Asking for more only raises an alert and
  // keeps the cards, while starting over replaces them with the placeholder.
  road.stopServer();
  page->reloadPerforms();
  road.settle();
  EXPECT_EQ(road.dismissAlert(), u"网络请求失败");
  EXPECT_EQ(shown(*page).size(), 13u);
  page->refreshPerforms();
  road.settle();
  EXPECT_EQ(shown(*page), std::vector<std::string>{"placeholder: 暂无网络\n请检查您的网络设置"});
}

TEST_F(PerformHistoryTest, APupilWithoutEntriesShowsTheNoContentPlaceholderAndLoadsNoMore) {
  // The entry exists and is then marked absent, so the empty page comes from filtering and not
  // from a lack of rows.
  seed("2025-03-01 10:00:00");
  road.execute("UPDATE performs SET absent = 1");  // absences are no entries
  auto page = open(pupil);
  EXPECT_EQ(shown(*page), std::vector<std::string>{"placeholder: sorry！无内容"});
  // Counted after the page has loaded, so that an equal number below means the request for more
  // never left the client.
  const int calls = road.callsReceived();
  page->reloadPerforms();
  road.settle();
  EXPECT_EQ(road.callsReceived(), calls);
}

// The cases cover times with and without seconds, a date without a time, text that is no date and
// an empty value. The first two give weekday and hours, for example Wednesday 14:00-15:30 for 12
// March 2025; the others fall back to the title alone.
TEST(PerformDetialItem, TheTeacherLineAndTheBadgeReadTheLessonsTimes) {
  const struct {
    const char* begin;
    const char* end;
    std::u16string line;
  } cases[] = {
      {"2025-03-12 14:00", "2025-03-12 15:30", u"创意美术  周三  14:00-15:30"},
      {"2025-03-16 09:00:00", "2025-03-16 10:30:00", u"创意美术  周日  09:00-10:30"},
      {"2025-03-12", "", u"创意美术"},
      {"不是时间", "", u"创意美术"},
      {"", "", u"创意美术"},
  };
  for (const auto& c : cases) {
    const Value record(Record::make({{u"class_title", Value(u"创意美术")},
                                     {u"attend_time", Value(c.begin)},
                                     {u"finish_time", Value(c.end)}}));
    EXPECT_EQ(PerformDetialItem::lessonLine(record), c.line) << c.begin;
  }
  const auto date =
      framework::tools::DateUtil::unformatDate(u"2025-03-12 08:00", u"yyyy-MM-dd HH:mm");
  // The badge shows month and day without the year, both padded to two digits; a null date gives
  // empty text.
  EXPECT_EQ(PerformDetialItem::badgeText(date), u"03月12日");
  EXPECT_EQ(PerformDetialItem::badgeText(Value::null()), u"");
}

// An empty or null portrait becomes the default picture, and the default's own path is returned
// unchanged. Any other stored key, such as abc123, turns into an image address that asks for 200
// by 200.
TEST(PerformDetialItem, ATeacherWithoutAPortraitShowsTheDefaultOne) {
  const struct {
    Value stored;
    std::u16string shown;
  } cases[] = {
      {Value(u""), u"images/register/head.png"},
      {Value::null(), u"images/register/head.png"},
      {Value(u"images/register/head.png"), u"images/register/head.png"},
      {Value(u"abc123"), u"qiniu:abc123?imageView2/1/w/200/h/200"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PerformDetialItem::portraitOf(Value(Record::make({{u"teacher_portrait", c.stored}})))
                  .toString(),
              c.shown)
        << c.stored.toUtf8();
}

// The single performance page shows its record as the one card of its list.
TEST_F(PerformHistoryTest, TheSinglePerformancePageShowsOneCard) {
  auto page = std::make_shared<StudentSinglePerform>();
  // The page receives the complete record, so the card's content can be checked without seeding
  // the database.
  page->setData(Value(Record::make({{u"content", Value(u"单次")},
                                    {u"class_title", Value(u"创意美术")},
                                    {u"result", Value(framework::ArrayList::make())}})));
  Application::current()->addPage(page);
  road.settle();
  EXPECT_EQ(page->title(), u"学生表现");
  auto list = page->pageMiddleUI();
  ASSERT_TRUE(list);
  // Asserted before the child is fetched, so an empty list ends the test here.
  ASSERT_EQ(list->numChildren(), 1);
  auto card = std::dynamic_pointer_cast<PerformDetialItem>(list->getChildAt(0));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->data().get(u"content").toString(), u"单次");
  // The card fills the list's full width.
  EXPECT_DOUBLE_EQ(card->width(), list->width());
}

}  // namespace
}  // namespace orvo::teacher::perform::detail
