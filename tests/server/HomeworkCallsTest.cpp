// The homework calls of the lesson page straight against the server: a new homework for the
// teacher's library, the library page by page, homework given to the lesson's pupils, and
// what the signed-in session may reach with them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TeachingServer.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using demo::DemoData;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// Makes the calls as the signed-in teacher, user 2, and compares the answers with rows read by
// SQL. The helpers build valid calls by default, so a case changes just the argument it is about.
// Three outcomes are kept apart: a result, a polite refusal (null or false without an error), and
// an error for what the session may not reach or for arguments of the wrong shape.
class HomeworkCallsTest : public TeachingServer {
 protected:
  // The base set-up comes first, because the statements after it work on the tables and demo rows
  // it leaves behind.
  void SetUp() override {
    TeachingServer::SetUp();
    // The demo pupil's homework aside: these cases count what they give.
    execute("DELETE FROM baby_tasks");
    // Two server files of the teacher's and one of the manager's.
    execute(
        "INSERT INTO files (id, stored_name, content_type, size, owner_user_id, created_at)"
        " VALUES (801, 'a', 'image/png', 1, 2, 0), (802, 'b', 'image/png', 1, 2, 0),"
        " (803, 'c', 'image/png', 1, 1, 0)");
  }

  // Sends a complete, valid homework with the entries of `changed` laid over it by position. An
  // undefined entry keeps the default, while null replaces it: `addWork({Value(900), Value(),
  // Value(u"2")})` changes arguments 0 and 2 and leaves the user id. `changed` may have at most
  // the ten entries of `args`, as the index is not checked.
  calls::Reply addWork(std::vector<Value> changed = {}) {
    std::vector<Value> args = {id(first),
                               me,
                               Value(u"1"),
                               Value(u"画一棵树"),
                               Value(u"画一棵秋天的树。"),
                               Value(u"801,802"),
                               Value(u"1,3"),
                               Value(u"A"),
                               Value(u"B"),
                               Value(u"C")};
    for (size_t i = 0; i < changed.size(); ++i)
      if (!changed[i].isUndefined()) args[i] = changed[i];
    return teacher.call(kCourseService, u"addWork", args);
  }
  // The argument list with argument `at` replaced.
  static std::vector<Value> with(size_t at, Value v) {
    // The entries before `at` stay undefined, which `addWork` reads as keeping its defaults.
    // `with(3, v)` gives four entries, of which the last one counts.
    std::vector<Value> out(at + 1);
    out[at] = std::move(v);
    return out;
  }
  // Asks for the homework created before `end` whose name holds `name`; the bound itself is
  // excluded, which the paging relies on.
  calls::Reply queryTask(Value name, Value end) {
    return teacher.call(kCourseService, u"queryTask", {me, std::move(name), std::move(end)});
  }
  // Keeps the order of the answer. An error marks the test as failed but does not stop it, and an
  // answer that is no collection gives an empty list, so a test expecting no names should not take
  // that alone as proof of a good answer.
  std::vector<std::string> names(const calls::Reply& r) {
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    std::vector<std::string> out;
    if (auto items = rpc::ArrayCollection::itemsOf(r.data))
      for (const auto& task : items->items) out.push_back(task.get(u"taskName").toUtf8());
    return out;
  }
  // A homework of `owner`'s library named `name` created at `time`.
  void seedTask(std::string name, const std::string& time, int owner = 2, int org = 1) {
    // Doubles each quote for the SQL text. In `it's` the quote is at 2, the insert makes `it''s`
    // and the search goes on at 4; going on at 3 would find the new quote again and never end.
    for (size_t at = name.find('\''); at != std::string::npos; at = name.find('\'', at + 2))
      name.insert(at, 1, '\'');
    execute(
        "INSERT INTO library_tasks (org_id, uid, course_plan_id, taskName, content,"
        " content_brief, myevalu_method, createTime) VALUES (" +
        std::to_string(org) + ", " + std::to_string(owner) + ", 0, '" + name +
        "', '', '', '[]', '" + time + "')");
  }
  // The lesson is a parameter so that a case can name one the teacher may not use, while the user
  // id stays the teacher's own.
  calls::Reply addTasks(Value students, Value tasks, int64_t lesson) {
    return teacher.call(kCourseService, u"addTasks", {students, tasks, id(lesson), me});
  }
  // Builds the task records as a list. The name is a filler, as the rows given depend on the id.
  static Value tasks(const std::vector<int64_t>& ids) {
    std::vector<Value> items;
    for (int64_t t : ids)
      items.push_back(Value(Record::make({{u"id", id(t)}, {u"taskName", Value(u"x")}})));
    return list(items);
  }
  // One text a row, as pupil|task|lesson|giver, sorted so that two readings can be compared whole.
  std::vector<std::string> givenRows() {
    return column(
        "SELECT baby_id || '|' || task_id || '|' || course_plan_id || '|' || uid FROM baby_tasks"
        " ORDER BY baby_id, task_id");
  }

  const Value me = id(DemoData::kTeacherId);
};

TEST_F(HomeworkCallsTest, ANewHomeworkGoesIntoTheTeachersLibraryWithTheLessonsAgeRange) {
  // The lesson on a day of known ages: 72 months, 71 (a day short), 61 (born on the 31st)
  // and one pupil without a birthday.
  execute("UPDATE course_plans SET attend_time = '2026-03-10 09:00' WHERE auid = " +
          std::to_string(first));
  // The birthdays are matched to the pupils by position, so this array must be at least as long as
  // the list of the lesson's pupils.
  const char* born[] = {"2020-03-10", "2020-03-11", "2021-01-31", ""};
  for (size_t i = 0; i < firstPupils.size(); ++i)
    execute("UPDATE children SET birthday = '" + std::string(born[i]) +
            "' WHERE id = " + std::to_string(firstPupils[i]));
  // Sixty characters of the content, one of them a pair of UTF-16 units, make the brief.
  const std::u16string content = u"秋天到了，" + std::u16string(54, u'树') + u"😀再画落叶。";
  const auto r = addWork({Value(), Value(), Value(), Value(), Value(content)});
  ASSERT_TRUE(r.error.isNull()) << r.errorText();
  ASSERT_TRUE(r.data.isRecord()) << said(r);
  const Value task = r.data;
  EXPECT_GT(task.get(u"id").toNumber(), 0);
  EXPECT_EQ(task.get(u"taskName").toString(), u"画一棵树");
  // Five characters, 54 trees and the emoji make 60 characters but 61 UTF-16 units. A cut after 60
  // units would split the emoji's pair.
  EXPECT_EQ(task.get(u"content_brief").toString(),
            u"秋天到了，" + std::u16string(54, u'树') + u"😀");
  // The range runs from the youngest to the oldest. January 2021 to March 2026 is 62 calendar
  // months, less one because the 10th comes before the 31st, so 61; the oldest is exactly 72. The
  // pupil without a birthday must be left out, or the range would start at 0.
  EXPECT_EQ(task.get(u"fitAge").toNumber(), 61);
  EXPECT_EQ(task.get(u"endAge").toNumber(), 72);
  EXPECT_EQ(task.get(u"czy_name").toString(), u"演示老师");
  const std::string created = task.get(u"createTime").toUtf8();
  // 19 characters are a date and a time down to the second, as in `2026-01-03 10:00:00`.
  EXPECT_EQ(created.size(), 19u);
  EXPECT_EQ(created.substr(0, 10), column("SELECT date('now', 'localtime')")[0]);
  // The content comes back as a collection of small collections: the first part says what kind of
  // entry it is and the last holds the text or the file id. The text comes first, then the
  // pictures in the order they were sent.
  const auto items = rpc::ArrayCollection::itemsOf(task.get(u"myevalu_method"));
  ASSERT_TRUE(items);
  std::vector<std::string> shown;
  for (const auto& item : items->items) {
    auto parts = rpc::ArrayCollection::itemsOf(item);
    ASSERT_TRUE(parts);
    shown.push_back(parts->at(0).toUtf8() + "|" + parts->at(parts->size() - 1).toUtf8());
    if (parts->at(0).toString() == u"img") {
      EXPECT_EQ(parts->at(1).toString(), u"center");
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"text|" + orvo::platform::value::toUtf8(content),
                                             "img|801", "img|802"}));
  // Reads the row back to show that the values sent are stored as given, the file and intelligence
  // lists still as comma-separated text.
  EXPECT_EQ(column("SELECT org_id || '|' || uid || '|' || course_plan_id || '|' || files || '|' ||"
                   " intelligence || '|' || good || bad || other FROM library_tasks WHERE id = " +
                   task.get(u"id").toUtf8()),
            std::vector<std::string>{"1|2|" + std::to_string(first) + "|801,802|1,3|ABC"});

  // Without birthdays the range is 0 to 0; no pictures and no intelligence are fine.
  execute("UPDATE children SET birthday = ''");
  const auto plain = addWork(
      {Value(), Value(), Value(), Value(u"读绘本"), Value(u"读"), Value::null(), Value::null()});
  ASSERT_TRUE(plain.data.isRecord()) << said(plain);
  EXPECT_EQ(plain.data.get(u"fitAge").toNumber(), 0);
  EXPECT_EQ(plain.data.get(u"endAge").toNumber(), 0);
  // Without pictures the text is the single entry left.
  EXPECT_EQ(rpc::ArrayCollection::itemsOf(plain.data.get(u"myevalu_method"))->size(), 1u);
}

// These requests have the right shape but values that cannot be used, so they answer null and no
// error. One wrong entry spoils the whole list: `801,803` is refused although 801 is the teacher's
// own file.
TEST_F(HomeworkCallsTest, AHomeworkThatCannotBeSavedAnswersNullAndStoresNothing) {
  const auto before = column("SELECT COUNT(*) FROM library_tasks");
  const struct {
    const char* what;
    std::vector<Value> args;
  } cases[] = {
      {"an empty title", with(3, Value(u""))},
      {"no title", with(3, Value::null())},
      {"an empty content", with(4, Value(u""))},
      {"a file of another user", with(5, Value(u"801,803"))},
      {"a file that does not exist", with(5, Value(u"999"))},
      {"a file id that is no number", with(5, Value(u"801,x"))},
      {"an empty file id", with(5, Value(u"801,"))},
      {"an intelligence of no entry", with(6, Value(u"1,99"))},
      {"an intelligence that is no id", with(6, Value(u"语言"))},
  };
  for (const auto& c : cases) {
    const auto r = addWork(c.args);
    EXPECT_TRUE(r.error.isNull()) << c.what << ": " << r.errorText();
    EXPECT_EQ(said(r), "null") << c.what;
  }
  // The count is compared once after all the cases, so a row stored by one of them would show
  // here.
  EXPECT_EQ(column("SELECT COUNT(*) FROM library_tasks"), before);
  // One intelligence as a number is an id too.
  EXPECT_TRUE(addWork(with(6, Value(4))).data.isRecord());
}

// A page holds ten entries and goes on while the next one shares the second of the last. The
// caller asks for the following page with the last `createTime` as an excluded bound, so a page
// ending between two entries of one second would lose the later one for good.
TEST_F(HomeworkCallsTest, TheLibraryComesNewestFirstInPagesThatNeverEndInsideOneSecond) {
  execute("DELETE FROM library_tasks");
  // Twelve of the teacher's: the tenth and the eleventh newest share one second.
  const char* times[] = {"2026-01-12 10:00:00", "2026-01-11 10:00:00", "2026-01-10 10:00:00",
                         "2026-01-09 10:00:00", "2026-01-08 10:00:00", "2026-01-07 10:00:00",
                         "2026-01-06 10:00:00", "2026-01-05 10:00:00", "2026-01-04 10:00:00",
                         "2026-01-03 10:00:00", "2026-01-03 10:00:00", "2026-01-02 10:00:00"};
  // 作业1 is the newest and 作业12 the oldest. 作业10 and 作业11 share a second, and 11 gets the later
  // row.
  for (int i = 0; i < 12; ++i) seedTask("作业" + std::to_string(i + 1), times[i]);
  // The manager's, and the teacher's in an institution without an active membership.
  seedTask("作业m", "2026-01-12 11:00:00", 1);
  seedTask("作业x", "2026-01-12 11:00:00", 2, 2);

  // This `first` is the reply and hides the fixture's lesson id of the same name for the rest of
  // the test.
  const auto first = queryTask(Value(u""), Value(u"2026-02-01 00:00:00"));
  const auto firstPage = names(first);
  ASSERT_EQ(firstPage.size(), 11u);
  EXPECT_EQ(firstPage.front(), "作业1");
  EXPECT_EQ(firstPage.back(), "作业10") << "of one second, the later written first";
  // Index 10 is the eleventh and last entry of the page, and its time is the bound for the next
  // one.
  const Value last = rpc::ArrayCollection::itemsOf(first.data)->at(10);
  EXPECT_EQ(last.get(u"createTime").toString(), u"2026-01-03 10:00:00");
  for (const char16_t* key : {u"id", u"content_brief", u"fitAge", u"endAge", u"czy_name"})
    EXPECT_FALSE(last.get(key).isUndefined()) << orvo::platform::value::toUtf8(key);
  EXPECT_TRUE(rpc::ArrayCollection::itemsOf(last.get(u"myevalu_method")));

  // The bound leaves out both entries of that second, which the first page has already shown, so
  // 作业12 alone remains.
  EXPECT_EQ(names(queryTask(Value(u""), last.get(u"createTime"))),
            std::vector<std::string>{"作业12"});
  // The bound equals the time of the oldest entry, so nothing lies before it.
  EXPECT_TRUE(names(queryTask(Value(u""), Value(u"2026-01-02 10:00:00"))).empty());
  // A date bound reads as local time.
  const auto byDate = teacher.call(
      kCourseService, u"queryTask",
      {me, Value(u"作业1"), Value(orvo::platform::value::Date{1767927600000.0})});  // 01-09 11:00
  // The name fits 作业1, 10, 11 and 12, but 作业1 dates from 12 January and lies past the bound. Of
  // the two that share a second, 11 was written later and comes first.
  EXPECT_EQ(names(byDate), (std::vector<std::string>{"作业11", "作业10", "作业12"}))
      << "names holding 作业1, before 9 January 11:00";
}

// `%` and `_` are wildcards of SQL's `LIKE`; taken as such, they would find every name here. `ABC`
// finding nothing shows that case counts, and the quote has to arrive as plain text.
TEST_F(HomeworkCallsTest, TheNameIsSearchedAsAPlainSubstring) {
  execute("DELETE FROM library_tasks");
  for (const char* name : {"100%完成", "1000完成", "it's", "its", "A_B", "AxB", "abc"})
    seedTask(name, "2026-01-01 10:00:00");
  const struct {
    const char16_t* search;
    std::vector<std::string> found;
  } cases[] = {
      {u"%", {"100%完成"}},
      {u"'", {"it's"}},
      {u"_", {"A_B"}},
      {u"ABC", {}},
      {u"完成", {"100%完成", "1000完成"}},
  };
  for (const auto& c : cases) {
    auto found = names(queryTask(Value(c.search), Value(u"2026-02-01 00:00:00")));
    // The entries share one second and their order is not the point here, so both sides are
    // compared in byte order, in which `100%` comes before `1000`.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.found) << orvo::platform::value::toUtf8(c.search);
  }
  // A null name filters nothing, as an empty one does: seven names were seeded and seven come
  // back.
  EXPECT_EQ(names(queryTask(Value::null(), Value(u"2026-02-01 00:00:00"))).size(), 7u);
}

// A pupil and a task make a pair that is given once, however often it is sent. The call works as a
// whole: either every pupil and task in it is acceptable, or nothing is given.
TEST_F(HomeworkCallsTest, HomeworkIsGivenOnceAPupilAndTaskToThePupilsOfTheLesson) {
  seedTask("作业a", "2026-01-01 10:00:00");
  seedTask("作业b", "2026-01-01 10:00:01");
  seedTask("经理的", "2026-01-01 10:00:02", 1);
  const int64_t a = number("SELECT id FROM library_tasks WHERE taskName = '作业a'");
  const int64_t b = number("SELECT id FROM library_tasks WHERE taskName = '作业b'");
  const int64_t managers = number("SELECT id FROM library_tasks WHERE taskName = '经理的'");
  const auto ids = firstPupils;
  const std::string lesson = std::to_string(first);

  // Two pupils and two tasks make four rows, each with the lesson and the teacher who gave it.
  EXPECT_EQ(said(addTasks(pupils({ids[0], ids[1]}), tasks({a, b}), first)), "true");
  const auto given = givenRows();
  EXPECT_EQ(given, (std::vector<std::string>{
                       std::to_string(ids[0]) + "|" + std::to_string(a) + "|" + lesson + "|2",
                       std::to_string(ids[0]) + "|" + std::to_string(b) + "|" + lesson + "|2",
                       std::to_string(ids[1]) + "|" + std::to_string(a) + "|" + lesson + "|2",
                       std::to_string(ids[1]) + "|" + std::to_string(b) + "|" + lesson + "|2"}));
  EXPECT_EQ(column("SELECT DISTINCT substr(accept_date, 1, 10) FROM baby_tasks"),
            column("SELECT date('now', 'localtime')"));
  // A repeat adds nothing; a new pupil gets the task once, though named twice.
  EXPECT_EQ(said(addTasks(pupils({ids[0], ids[2], ids[2]}), tasks({a, a}), first)), "true");
  // The first pupil already has task `a`, and the third gets it once although pupil and task are
  // both named twice, so four rows become five.
  EXPECT_EQ(givenRows().size(), 5u);

  const auto before = givenRows();
  // The fourth pupil has no homework so far. A call that gave some of it before meeting the wrong
  // entry would therefore leave a new row, which the comparison at the end would show.
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
  } refused[] = {
      {"a pupil of another lesson's class",
       [&] {
         return addTasks(pupils({ids[3], pupilsOf(second)[0]}), tasks({a}), first);
       }},
      {"a pupil taken out of the class",
       [&] {
         // The tag takes the pupil out of the class for this one call. It is set back before
         // returning, as later cases use the same pupil and must be refused for their own reason.
         execute("UPDATE sign_ups SET tag = '1' WHERE baby_id = " + std::to_string(ids[3]));
         auto r = addTasks(pupils({ids[3]}), tasks({a}), first);
         execute("UPDATE sign_ups SET tag = '' WHERE baby_id = " + std::to_string(ids[3]));
         return r;
       }},
      {"a task of another teacher",
       [&] {
         // The teacher's own task comes first in the list, so it must not be given before the
         // manager's task is found unacceptable.
         return addTasks(pupils({ids[3]}), tasks({a, managers}), first);
       }},
      {"a task that does not exist",
       [&] { return addTasks(pupils({ids[3]}), tasks({99999}), first); }},
      {"no pupils", [&] { return addTasks(pupils({}), tasks({a}), first); }},
      {"no tasks", [&] { return addTasks(pupils({ids[3]}), tasks({}), first); }},
  };
  for (const auto& c : refused) {
    const auto r = c.call();
    EXPECT_TRUE(r.error.isNull()) << c.what << ": " << r.errorText();
    EXPECT_EQ(said(r), "false") << c.what;
  }
  EXPECT_EQ(givenRows(), before);
}

// Unlike the refusals above, these calls answer with an error. The table covers a missing session,
// foreign ids and arguments of the wrong shape; most cases keep the rest of the call valid, so
// that the named fault is what stops it.
TEST_F(HomeworkCallsTest, WhatTheSessionCannotReachIsAnErrorAndChangesNothing) {
  // Adds the second institution, whose lesson and pupil both appear below as 900.
  seedOtherInstitution();
  seedTask("作业a", "2026-01-01 10:00:00");
  const int64_t a = number("SELECT id FROM library_tasks WHERE taskName = '作业a'");
  // Joins the library and the homework given into one list, so a single comparison notices a
  // change to either.
  const auto rows = [&] {
    auto out = column("SELECT id || taskName FROM library_tasks ORDER BY id");
    for (const auto& r : givenRows()) out.push_back(r);
    return out;
  };
  const auto before = rows();
  CallClient anonymous(harness);
  const Value end(u"2099-01-01 00:00:00");
  expectErrors({
      {"no session: addWork",
       [&] {
         return anonymous.call(kCourseService, u"addWork",
                               {id(first), me, Value(u"1"), Value(u"t"), Value(u"c"), Value(u""),
                                Value::null(), Value(u"A"), Value(u"B"), Value(u"C")});
       }},
      {"no session: queryTask",
       [&] {
         return anonymous.call(kCourseService, u"queryTask", {me, Value(u""), end});
       }},
      {"no session: addTasks",
       [&] {
         return anonymous.call(kCourseService, u"addTasks",
                               {pupils({firstPupils[0]}), tasks({a}), id(first), me});
       }},
      {"another user's id: addWork", [&] { return addWork(with(1, Value(1))); }},
      {"another user's id: queryTask",
       [&] {
         return teacher.call(kCourseService, u"queryTask", {Value(1), Value(u""), end});
       }},
      {"another user's id: addTasks",
       [&] {
         return teacher.call(kCourseService, u"addTasks",
                             {pupils({firstPupils[0]}), tasks({a}), id(first), Value(u"1")});
       }},
      {"another institution: addWork", [&] { return addWork(with(2, Value(u"2"))); }},
      {"another institution's lesson: addWork",
       [&] {
         // Lesson and institution agree with each other here, so comparing the two is not enough:
         // the session's own membership has to decide.
         return addWork({Value(900), Value(), Value(u"2")});
       }},
      {"another institution's lesson: addTasks",
       [&] { return addTasks(pupils({900}), tasks({a}), 900); }},
      {"another institution's pupil: addTasks",
       [&] {
         // A pupil of another institution is an error, while one from another class of the same
         // institution merely answers false. The teacher's own pupil beside it must get nothing.
         return addTasks(pupils({firstPupils[0], 900}), tasks({a}), first);
       }},
      {"a lesson that does not exist", [&] { return addWork(with(0, Value(123456))); }},
      // Hostile shapes.
      {"a title that is no text", [&] { return addWork(with(3, Value(5))); }},
      {"a title of a megabyte",
       [&] { return addWork(with(3, Value(std::u16string(1 << 20, u'x')))); }},
      {"a content that is a record", [&] { return addWork(with(4, Value(Record::make()))); }},
      {"files that are a list", [&] { return addWork(with(5, list({Value(801)}))); }},
      {"intelligences that are a record", [&] { return addWork(with(6, Value(Record::make()))); }},
      {"a search that is no text",
       [&] {
         return teacher.call(kCourseService, u"queryTask", {me, Value(3), end});
       }},
      {"a bound that is no time",
       [&] { return queryTask(Value(u""), Value(u"2099-01-01' OR '1'='1")); }},
      {"no bound", [&] { return queryTask(Value(u""), Value::null()); }},
      {"tasks that are no list",
       [&] {
         return teacher.call(kCourseService, u"addTasks",
                             {pupils({firstPupils[0]}), Value(u"1"), id(first), me});
       }},
      {"a task without an id",
       [&] {
         return addTasks(pupils({firstPupils[0]}),
                         list({Value(Record::make({{u"taskName", Value(u"x")}}))}), first);
       }},
      {"a task id as SQL",
       [&] {
         // The id arrives as text that would widen a condition if it were pasted into SQL; it has
         // to be refused as no id.
         return addTasks(pupils({firstPupils[0]}),
                         list({Value(Record::make({{u"id", Value(u"1 OR 1=1")}}))}), first);
       }},
      {"too many tasks",
       [&] {
         // The same valid task 101 times: repeats are accepted in a short list, so the length of
         // the list is what is refused, before repeats are dropped.
         return addTasks(pupils({firstPupils[0]}), tasks(std::vector<int64_t>(101, a)), first);
       }},
      {"too few arguments",
       [&] {
         return teacher.call(kCourseService, u"addTasks", {pupils({firstPupils[0]}), tasks({a})});
       }},
  });
  EXPECT_EQ(rows(), before);

  // A membership that is no longer active reaches nothing either.
  execute("UPDATE memberships SET state = '过期' WHERE user_id = 2");
  // The client still uses the session from before the change, so the state of the membership has
  // to be read at the time of the call and not just at sign-in.
  EXPECT_FALSE(queryTask(Value(u""), end).error.isNull());
  EXPECT_FALSE(addWork().error.isNull());
  EXPECT_FALSE(addTasks(pupils({firstPupils[0]}), tasks({a}), first).error.isNull());
  EXPECT_EQ(rows(), before);
}

}  // namespace
