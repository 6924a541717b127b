// The homework review calls straight against the server: a pupil's homework page by page with
// its states, the attempts, the teacher's one remark, the teacher's library, and what the
// signed-in session may reach with them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TeachingServer.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using demo::DemoData;
using orvo::platform::value::Value;

namespace {

// A first page's bound: the app sends the device's time.
const Value kLater(u"2099-01-01 00:00:00");

// Each test runs against a server seeded with demo data and calls it through the signed-in
// teacher's client. The tests rely on the order and number of the demo's rows, so a change to that
// data can break them.
class HomeworkReviewCallsTest : public TeachingServer {
 protected:
  void SetUp() override {
    // The base must be set up first, since firstPupils is read right after it.
    TeachingServer::SetUp();
    p1 = firstPupils[0];
  }
  // A default argument can't name the member p1, so 0 stands for "the demo pupil". Any other value
  // is sent as given, which lets the refusal test ask for pupil 900.
  calls::Reply work(Value bound, int64_t pupil = 0) {
    return teacher.call(kCourseService, u"queryWorkByBabyId",
                        {id(pupil ? pupil : p1), me, std::move(bound)});
  }
  // "taskName|state" of each task of a reply.
  static std::vector<std::string> tasks(const calls::Reply& r) {
    // This records a failure but goes on, and a reply without a collection then gives an empty
    // list. Without this check a refused call would look like an empty page.
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    std::vector<std::string> out;
    if (auto items = rpc::ArrayCollection::itemsOf(r.data))
      for (const auto& t : items->items)
        out.push_back(t.get(u"taskName").toUtf8() + "|" + t.get(u"state").toUtf8());
    return out;
  }
  // The demo pupil's homework rows, "id|content", to see that nothing changed.
  std::vector<std::string> homeworkRows() {
    // The fixed order by id lets two snapshots be compared as plain vectors: a row added or
    // removed, or a remark written, makes them differ.
    return column("SELECT id || '|' || content FROM baby_tasks ORDER BY id");
  }
  // Gives the pupil a homework of the library at `time` by `teacher` (2 unless given).
  int64_t give(const std::string& time, int64_t uid = 2) {
    // The second insert takes its task_id from last_insert_rowid(), so it must directly follow the
    // library row. The time doubles as the task's name, which is why expected results read like
    // "2025-04-02 08:00:00|未提交".
    execute(
        "INSERT INTO library_tasks (org_id, uid, course_plan_id, taskName, content,"
        " content_brief, myevalu_method, createTime) VALUES (1, " +
        std::to_string(uid) + ", 0, '" + time + "', '', '', '[]', '" + time + "');" +
        "INSERT INTO baby_tasks (org_id, baby_id, task_id, course_plan_id, uid, accept_date)"
        " VALUES (1, " +
        std::to_string(p1) + ", last_insert_rowid(), 0, " + std::to_string(uid) + ", '" + time +
        "')");
    // The row just inserted has the highest id.
    return number("SELECT MAX(id) FROM baby_tasks");
  }

  // The calls name the user explicitly beside the session; the refusal test sends id(1) in its
  // place.
  const Value me = id(DemoData::kTeacherId);
  int64_t p1 = 0;
};

TEST_F(HomeworkReviewCallsTest, APupilsHomeworkComesNewestFirstInPagesWithItsState) {
  const auto first = work(kLater);
  ASSERT_TRUE(first.error.isNull()) << first.errorText();
  const auto items = rpc::ArrayCollection::itemsOf(first.data);
  ASSERT_TRUE(items);
  // Stops the test if the page is short, because entries up to index 9 are read below.
  ASSERT_EQ(items->size(), 10u);
  // The demo: the newest without attempts, the next with three, the third remarked.
  const auto shown = tasks(first);
  // Cutting from the bar on leaves the state alone, so the demo's task names don't matter here.
  EXPECT_EQ(shown[0].substr(shown[0].find('|')), "|未提交");
  EXPECT_EQ(shown[1].substr(shown[1].find('|')), "|进行中");
  EXPECT_EQ(shown[2].substr(shown[2].find('|')), "|已完成");
  const Value& task = items->at(2);
  EXPECT_TRUE(task.get(u"id").isNumber());
  EXPECT_TRUE(task.get(u"accept_date").isDate());
  EXPECT_FALSE(task.get(u"content").toUtf8().empty());
  // The content field holds the teacher's remark: the finished task at index 2 has one, while the
  // newest has an empty text.
  EXPECT_EQ(items->at(0).get(u"content").toUtf8(), "");
  for (const char* key : {"czy_name", "fitAge", "endAge", "createTime", "myevalu_method"})
    EXPECT_FALSE(task.get(orvo::platform::value::fromUtf8(key)).isUndefined()) << key;
  // The comparison is strict, so two tasks of this page with the same time would fail as well.
  for (size_t i = 1; i < items->size(); ++i)
    EXPECT_LT(items->at(i).get(u"accept_date").asDate().time,
              items->at(i - 1).get(u"accept_date").asDate().time);

  // The next page, bounded by the last one's time as the app formats it.
  const std::string last = column("SELECT accept_date FROM baby_tasks WHERE id = " +
                                  items->at(9).get(u"id").toUtf8())[0];
  // The bound itself is excluded. The demo gives this pupil twelve tasks of the teacher: ten on
  // the first page and two here. If the tenth came again, there would be three.
  EXPECT_EQ(tasks(work(Value(last))).size(), 2u);
  EXPECT_TRUE(tasks(work(Value(u"2000-01-01 00:00:00"))).empty());
  // Only the teacher's own homework of the pupil.
  give("2026-01-01 00:00:00", DemoData::kManagerId);
  EXPECT_EQ(tasks(work(Value(last))).size(), 2u);
}

// The next page starts strictly before the last time shown, so a page cut at ten rows would lose
// an eleventh with the same time. The server lengthens the page instead.
TEST_F(HomeworkReviewCallsTest, APageNeverEndsInsideOneSecond) {
  execute("DELETE FROM baby_tasks");
  // Nine rows from 2025-05-01 to 2025-05-09 fill the places before the pair that shares 2025-04-28
  // 08:00:00. The one-digit day in the text limits this loop to nine.
  for (int i = 0; i < 9; ++i) give("2025-05-0" + std::to_string(i + 1) + " 10:00:00");
  give("2025-04-28 08:00:00");
  give("2025-04-28 08:00:00");
  give("2025-04-02 08:00:00");
  const auto first = tasks(work(kLater));
  ASSERT_EQ(first.size(), 11u) << "the tenth and the eleventh share their second";
  // With the shared second as bound, both rows of the pair are left out and just the twelfth
  // remains.
  EXPECT_EQ(tasks(work(Value(u"2025-04-28 08:00:00"))),
            std::vector<std::string>{"2025-04-02 08:00:00|未提交"});
}

// Picks its tasks by their place in the demo's first page: index 0 has no attempts, index 1 has
// three and index 2 already has a remark.
TEST_F(HomeworkReviewCallsTest, AttemptsComeOldestFirstAndARemarkIsSavedOnce) {
  const auto shown = rpc::ArrayCollection::itemsOf(work(kLater).data);
  ASSERT_TRUE(shown);
  const Value none = shown->at(0).get(u"id");
  const Value three = shown->at(1).get(u"id");
  const Value remarked = shown->at(2).get(u"id");

  const auto empty =
      rpc::ArrayCollection::itemsOf(teacher.call(kCourseService, u"queryDiary", {none}).data);
  ASSERT_TRUE(empty);
  // A task without attempts gives an empty collection, not null or an error.
  EXPECT_TRUE(empty->items.empty());
  const auto attempts = teacher.call(kCourseService, u"queryDiary", {three});
  const auto list = rpc::ArrayCollection::itemsOf(attempts.data);
  ASSERT_TRUE(list) << said(attempts);
  ASSERT_EQ(list->size(), 3u);
  for (size_t i = 1; i < 3; ++i)
    EXPECT_GT(list->at(i).get(u"dateline").asDate().time,
              list->at(i - 1).get(u"dateline").asDate().time);
  for (const char* key : {"content", "files", "resultName", "score", "accompany_id",
                          "initiative_id", "independ_id", "heart_id"})
    EXPECT_FALSE(list->at(0).get(orvo::platform::value::fromUtf8(key)).isUndefined()) << key;
  // The id as a text of digits reads the same.
  EXPECT_EQ(rpc::ArrayCollection::itemsOf(
                teacher.call(kCourseService, u"queryDiary", {Value(three.toString())}).data)
                ->size(),
            3u);

  const auto remarkOf = [&](const Value& task) {
    return column("SELECT content FROM baby_tasks WHERE id = " + task.toUtf8())[0];
  };
  // An empty or null remark is answered with false rather than an error, and it doesn't use up the
  // one remark: the real text two calls later is still accepted.
  EXPECT_EQ(said(teacher.call(kCourseService, u"saveRemark", {three, Value(u"")})), "false");
  EXPECT_EQ(said(teacher.call(kCourseService, u"saveRemark", {three, Value()})), "false");
  EXPECT_EQ(said(teacher.call(kCourseService, u"saveRemark", {three, Value(u"很好")})), "true");
  EXPECT_EQ(said(teacher.call(kCourseService, u"saveRemark", {three, Value(u"再评")})), "false");
  EXPECT_EQ(remarkOf(three), "很好") << "the first remark stays";
  // This remark came with the demo data, so the rule also holds for remarks not saved through this
  // call.
  const std::string before = remarkOf(remarked);
  EXPECT_EQ(said(teacher.call(kCourseService, u"saveRemark", {remarked, Value(u"x")})), "false");
  EXPECT_EQ(remarkOf(remarked), before);
  // Saving the remark moved the task from 进行中 to 已完成. It is still at index 1, as the order depends
  // on accept_date.
  EXPECT_EQ(tasks(work(kLater))[1].substr(tasks(work(kLater))[1].find('|')), "|已完成");
}

// The library follows the same paging rule as the homework: ten entries, more if the last second
// is shared, and an exclusive bound. The demo's twelve entries come as eleven and one.
TEST_F(HomeworkReviewCallsTest, TheLibraryComesPagedAsTheChooserPagesIt) {
  const auto page = [&](Value end) {
    const auto r = teacher.call(kCourseService, u"queryAllWorks", {me, std::move(end)});
    EXPECT_TRUE(r.error.isNull()) << r.errorText();
    const auto items = rpc::ArrayCollection::itemsOf(r.data);
    return items ? items->items : std::vector<Value>{};
  };
  const auto first = page(kLater);
  ASSERT_EQ(first.size(), 11u) << "the demo's tenth and eleventh share their second";
  // The createTime goes back just as the reply gave it, without being formatted as text first.
  const auto next = page(first.back().get(u"createTime"));
  ASSERT_EQ(next.size(), 1u);
  EXPECT_TRUE(page(next.back().get(u"createTime")).empty());
  for (const char* key : {"taskName", "content_brief", "fitAge", "endAge", "createTime"})
    EXPECT_FALSE(first[0].get(orvo::platform::value::fromUtf8(key)).isUndefined()) << key;
}

TEST_F(HomeworkReviewCallsTest, WhatTheSessionCannotReachIsAnErrorAndChangesNothing) {
  // Builds a pupil whose class and sign-up belong to organization 2, while the homework rows made
  // by give() belong to organization 1.
  execute(
      "INSERT INTO clazzes (auid, org_id, name) VALUES (900, 2, '外班');"
      "INSERT INTO users (id, mobile, name, created_at) VALUES (900, '15899999999', 'p', 0);"
      "INSERT INTO children (id, parent_id, name) VALUES (900, 900, '外校生');"
      "INSERT INTO sign_ups (organization_id, baby_id, clazz_id) VALUES (2, 900, 900);");
  // Must come before the snapshot below, or the added row itself would count as a change.
  const Value managers = id(give("2026-01-01 00:00:00", DemoData::kManagerId));
  // A task the teacher may open, so the calls without a session fail for want of the session and
  // not because of the task.
  const Value own = id(number("SELECT MIN(id) FROM baby_tasks WHERE uid = 2"));
  const auto before = homeworkRows();
  CallClient anonymous(harness);
  const Value now(u"2099-01-01 00:00:00");
  // The calls are kept as functions so that each runs inside the loop, with its own check of the
  // rows after it.
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
  } cases[] = {
      {"no session: queryWorkByBabyId",
       [&] {
         return anonymous.call(kCourseService, u"queryWorkByBabyId", {id(p1), me, now});
       }},
      {"no session: queryDiary",
       [&] { return anonymous.call(kCourseService, u"queryDiary", {own}); }},
      {"no session: saveRemark",
       [&] {
         return anonymous.call(kCourseService, u"saveRemark", {own, Value(u"x")});
       }},
      {"no session: queryAllWorks",
       [&] {
         return anonymous.call(kCourseService, u"queryAllWorks", {me, now});
       }},
      {"another user's id: queryWorkByBabyId",
       [&] {
         return teacher.call(kCourseService, u"queryWorkByBabyId", {id(p1), id(1), now});
       }},
      {"another user's id: queryAllWorks",
       [&] {
         return teacher.call(kCourseService, u"queryAllWorks", {id(1), now});
       }},
      {"another institution's pupil", [&] { return work(now, 900); }},
      {"a page key that is no time", [&] { return work(Value(u"2099-01-01' OR 1=1 --")); }},
      {"a library page key that is no time",
       [&] {
         return teacher.call(kCourseService, u"queryAllWorks", {me, Value(7)});
       }},
      {"another teacher's task: queryDiary",
       [&] { return teacher.call(kCourseService, u"queryDiary", {managers}); }},
      {"another teacher's task: saveRemark",
       [&] {
         return teacher.call(kCourseService, u"saveRemark", {managers, Value(u"x")});
       }},
      {"a task id that is no number",
       [&] { return teacher.call(kCourseService, u"queryDiary", {Value(u"1; DROP TABLE x")}); }},
      {"a remark that is no text",
       [&] {
         return teacher.call(kCourseService, u"saveRemark", {own, Value(3)});
       }},
  };
  for (const auto& c : cases) {
    const auto r = c.call();
    // A refusal must still be a readable reply that carries an error, not a dropped connection or
    // a broken body.
    EXPECT_TRUE(r.decoded) << c.what;
    EXPECT_FALSE(r.error.isNull()) << c.what << ": " << said(r);
    EXPECT_EQ(homeworkRows(), before) << c.what;
  }
}

}  // namespace
