// The course catalogue's calls straight against the server: course types, the ability lists,
// what a course add or change takes and refuses, publishing, bulk changes and deletion.
#include <gtest/gtest.h>

#include <regex>

#include "SchoolServer.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/intelligent/AbilityLists.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// The manager works in institution 1 and the rival in another, which lets the tests cross that
// border. Changes go through remote calls and are read back by SQL, so an answer and the stored
// row are checked independently.
class CourseCallsTest : public SchoolServer {
 protected:
  // A complete course as the editor sends it, named `name`.
  static std::shared_ptr<Record> course(const char16_t* name) {
    // Several values are odd on purpose: the end lies before the start, the ages run downwards,
    // course_length is empty and creator 99 isn't the manager. Each call makes a new record, so a
    // test may change its copy freely.
    return Record::make({{u"type_id", Value(1)},
                         {u"name", Value(name)},
                         {u"teacher_id", list({Value(2)})},
                         {u"teacher_name", Value(u"演示老师")},
                         {u"course_count", Value(u"12")},
                         {u"course_length", Value(u"")},
                         {u"start_time", Value(u"2026-09-01")},
                         {u"end_time", Value(u"2026-03-01")},
                         {u"start_fit", Value(u"96")},
                         {u"end_fit", Value(u"48")},
                         {u"money", Value(u"1999.5")},
                         {u"organization_id", Value(u"1")},
                         {u"creator", Value(u"99")}});
  }

  // Adds a course as the manager and answers its id.
  int64_t added(const char16_t* name) {
    const auto reply = dao(manager, u"addReturnData", {Value(kCourse), Value(course(name))});
    EXPECT_TRUE(reply.data.isArray()) << said(reply);
    // The newest course has the highest auid, which holds as long as nothing else adds courses
    // between the call and this query.
    return number("SELECT MAX(auid) FROM courses");
  }

  std::string release(int64_t id) {
    // Empty means never published, "1" published and "0" unpublished again. An id without a row
    // makes at(0) throw.
    return rows("SELECT is_release FROM courses WHERE auid = " + std::to_string(id)).at(0);
  }

  // The map holds just the fields to change; those it leaves out keep their stored values.
  calls::Reply change(int64_t id, std::shared_ptr<Record> map) {
    return dao(manager, u"updateReturnMapData",
               {Value(kCourse), Value(static_cast<double>(id)), Value(map)});
  }
};

TEST_F(CourseCallsTest, CourseTypesAreTheInstitutionsOwnByIdAndAbilityGroupsKeepTheirOrder) {
  const std::u16string types = u"orvo.plim.backstage.course.CourseType";
  // Compared as whole text, so a type of the other institution or a different order fails. The
  // rival's only type has id 50.
  EXPECT_EQ(json(manager.call(types, u"loadCourseType", {}).data),
            R"([{"auid":1,"name":"美术"},{"auid":2,"name":"英语"},{"auid":3,"name":"编程"}])");
  EXPECT_EQ(json(rival.call(types, u"loadCourseType", {}).data), R"([{"auid":50,"name":"舞蹈"}])");
  // This client has not logged in, so it gets the login error instead of a list.
  CallClient stranger(harness);
  EXPECT_EQ(said(stranger.call(types, u"loadCourseType", {})), "error: 请先登录");

  const std::u16string reaction = u"orvo.plim.backstage.intelligent.Reaction";
  const auto before = manager.call(reaction, u"reactionList", {});
  ASSERT_TRUE(before.error.isNull()) << said(before);
  const std::string groups = json(before.data);
  EXPECT_EQ(groups.find(R"([{"name":"观察力","children":[{"auid":1,"name":"专注观察"},)"), 0u)
      << groups;
  // The group is added behind the running server's back, and the next call must show it, so the
  // lists can't be fixed at start-up.
  harness.server().database().transaction([](db::Connection& c) {
    intelligent::AbilityLists::appendGroup(c, intelligent::AbilityLists::kReaction, "新能力",
                                           {"甲", "乙"});
  });
  const std::string after = json(manager.call(reaction, u"reactionList", {}).data);
  // Dropping the last character removes the closing bracket: "[A,B]" and "[A,B,C]" then share the
  // beginning "[A,B". A regrouped or reordered list would differ there.
  EXPECT_EQ(after.substr(0, groups.size() - 1), groups.substr(0, groups.size() - 1))
      << "the stored groups keep their places";
  EXPECT_NE(after.find(R"({"name":"新能力","children":[{"auid":)"), std::string::npos);
  EXPECT_GT(after.find("新能力"), after.find("思维力")) << "a new group goes last";

  // Asked by the teacher, so reading the lists isn't reserved for the manager.
  const auto targets =
      json(teacher.call(u"orvo.plim.backstage.intelligent.Target", u"targetList", {}).data);
  EXPECT_EQ(targets.find(R"([{"name":"习惯养成")"), 0u) << targets;
  EXPECT_NE(targets.find(R"({"name":"社会交往")"), std::string::npos);
}

TEST_F(CourseCallsTest, AnAddTakesTheSessionsInstitutionAndCreatorAndStartsNeverPublished) {
  auto map = course(u"水彩");
  // The client claims the course is already published; the stored state must still be empty.
  map->set(u"is_release", Value(u"1"));
  const auto reply = dao(manager, u"addReturnData", {Value(kCourse), Value(map)});
  ASSERT_TRUE(reply.data.isArray()) << said(reply);
  // The columns come back joined by '|'. The expected text shows creator 1 from the session
  // instead of the sent 99, an empty is_release instead of the sent 1, and 0 for the empty
  // course_length. create_time is selected last so that the last '|' splits it off.
  const auto stored = rows(
      "SELECT organization_id, creator, is_release, start_time, end_time, start_fit, end_fit,"
      " course_count, course_length, money, create_time FROM courses WHERE name = '水彩'");
  ASSERT_EQ(stored.size(), 1u);
  // The end before the start and the ages in either order are kept as given.
  EXPECT_EQ(stored[0].substr(0, stored[0].rfind('|')),
            "1|1||2026-09-01|2026-03-01|96|48|12|0|1999.5");
  // The creation time can't be known beforehand, so only its form is checked.
  EXPECT_TRUE(std::regex_match(stored[0].substr(stored[0].rfind('|') + 1),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
      << stored[0];
}

TEST_F(CourseCallsTest, AFieldTheCourseCannotTakeIsAnErrorNamingItAndNothingIsStored) {
  // Each row spoils one field of an otherwise complete course, so the error can have no other
  // cause. 2015 is no leap year, a day may not carry a time, and one foreign teacher spoils a list
  // whose other teacher is fine. The name's error uses its Chinese label, hence the third member.
  const struct {
    const char16_t* key;
    Value value;
    const char* names = nullptr;  // how the error names the field; the key unless given
  } cases[] = {
      {u"type_id", Value(99)},
      {u"type_id", Value(50)},  // the other institution's type
      {u"type_id", Value::null()},
      {u"teacher_id", list({Value(2), Value(50)})},  // no member here
      {u"name", Value(u""), "课程名称"},
      {u"start_time", Value(u"2015-02-29")},
      {u"end_time", Value(u"")},
      {u"start_time", Value(u"2026-09-01 10:00")},
      {u"course_count", Value(u"-1")},
      {u"course_length", Value(u"abc")},
      {u"start_fit", Value(-3)},
      {u"money", Value(u"-0.5")},
  };
  const int64_t before = number("SELECT COUNT(*) FROM courses");
  for (const auto& c : cases) {
    auto map = course(u"坏课程");
    map->set(c.key, c.value);
    const std::string answer = said(dao(manager, u"addReturnData", {Value(kCourse), Value(map)}));
    // Searching backwards from position 0 can match only at the start, so 0 means the answer
    // begins with "error: ".
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
    EXPECT_NE(answer.find(c.names ? c.names : orvo::platform::value::toUtf8(c.key)),
              std::string::npos)
        << answer;
  }
  // One count after the loop covers all the rows: a single course stored in spite of its error
  // would raise it.
  EXPECT_EQ(number("SELECT COUNT(*) FROM courses"), before);

  // A change is held to the same rules for the fields it names.
  const int64_t id = added(u"好课程");
  // Only end_time is sent, so the check has to work without the rest of the course. There is no
  // month 13.
  EXPECT_NE(said(change(id, Record::make({{u"end_time", Value(u"2026-13-01")}}))).find("end_time"),
            std::string::npos);
  EXPECT_EQ(said(change(id, Record::make({{u"course_count", Value(u"")}}))).rfind("error", 0),
            std::string::npos)
      << "an empty number stores none";
  // The emptied count went from 12 to 0, while the refused date left the old end_time in place.
  EXPECT_EQ(rows("SELECT course_count, end_time FROM courses WHERE auid = " + std::to_string(id)),
            std::vector<std::string>{"0|2026-03-01"});
}

TEST_F(CourseCallsTest, APublishedCourseTakesNoChangeButItsUnpublishing) {
  const int64_t id = added(u"发布课");
  // An unknown state is refused with the field's name, and the course stays never published.
  EXPECT_EQ(said(change(id, Record::make({{u"is_release", Value(u"2")}}))),
            "error: 发布状态无效：is_release");
  EXPECT_EQ(release(id), "");
  const auto published = change(id, Record::make({{u"is_release", Value(u"1")}}));
  // The answer to a change is a record with the new state and the id, not a bare true.
  EXPECT_EQ(published.data.get(u"is_release").toString(), u"1") << said(published);
  EXPECT_EQ(published.data.get(u"auid").toNumber(), static_cast<double>(id));

  // The second map does unpublish, but changes the price along with it, and that is enough to be
  // refused. The third is a complete course without any state.
  for (auto map :
       {Record::make({{u"name", Value(u"改名")}}),
        Record::make({{u"is_release", Value(u"0")}, {u"money", Value(1)}}), course(u"发布课")})
    EXPECT_EQ(said(change(id, map)), "error: 已发布的课程不能修改！");
  EXPECT_EQ(release(id), "1");

  // An organization_id beside the state doesn't count as a change, unlike the price above, so this
  // unpublishing goes through.
  change(id, Record::make({{u"is_release", Value(u"0")}, {u"organization_id", Value(u"1")}}));
  EXPECT_EQ(release(id), "0");
  EXPECT_TRUE(change(id, Record::make({{u"name", Value(u"改名")}})).data.isRecord())
      << "unpublished, it may change again";
}

TEST_F(CourseCallsTest, ABulkChangeStoresTheRowsItMayAndAnswersNullForEachOneRefused) {
  const int64_t a = added(u"甲"), gone = added(u"乙"), b = added(u"丙"), c = added(u"丁");
  // Deleted directly, so the bulk call gets an id that was valid once and now has no row.
  execute("DELETE FROM courses WHERE auid = " + std::to_string(gone));
  const auto row = [](int64_t id, const char16_t* state) {
    return Value(
        Record::make({{u"auid", Value(static_cast<double>(id))}, {u"is_release", Value(state)}}));
  };
  // A bulk row may set the state only. This course was never published and could be renamed by a
  // single change, yet here neither its name nor its state is stored.
  auto renamed = Record::make({{u"auid", Value(static_cast<double>(b))},
                               {u"is_release", Value(u"1")},
                               {u"name", Value(u"别名")}});
  // One good row, then five refused for different reasons: a deleted course, an extra field, an
  // unknown state, the other institution's course and a null in place of a row.
  const auto reply =
      dao(manager, u"updateReturnMapData",
          {Value(kCourse), list({row(a, u"1"), row(gone, u"1"), Value(renamed), row(c, u"是"),
                                 row(rivalCourse, u"1"), Value::null()})});
  // Refused rows don't fail the call, so the good one is stored even among them.
  ASSERT_TRUE(reply.error.isNull()) << said(reply);
  const auto answers = orvo::server::rpc::ArrayCollection::itemsOf(reply.data);
  ASSERT_TRUE(answers);
  ASSERT_EQ(answers->size(), 6u);
  EXPECT_EQ(answers->at(0).get(u"is_release").toString(), u"1");
  // Answers keep the order and number of the rows sent, so a null at i means that row i was
  // refused.
  for (size_t i = 1; i < 6; ++i) EXPECT_TRUE(answers->at(i).isNull()) << i;
  EXPECT_EQ(release(a), "1");
  // The rival's course comes first because its id is lower than those just added. Each entry is
  // the name and an empty state, so nothing was written to any of the three.
  EXPECT_EQ(rows("SELECT name, is_release FROM courses WHERE auid IN (" + std::to_string(b) + ", " +
                 std::to_string(c) + ", " + std::to_string(rivalCourse) + ") ORDER BY auid"),
            (std::vector<std::string>{"街舞|", "丙|", "丁|"}));

  // A teacher's rows are all refused.
  const auto byTeacher =
      dao(teacher, u"updateReturnMapData", {Value(kCourse), list({row(b, u"1")})});
  // Lacking the right gives a null for the row here, where the delete below answers with an error.
  EXPECT_EQ(json(byTeacher.data), "[null]") << said(byTeacher);
  EXPECT_EQ(release(b), "");
}

TEST_F(CourseCallsTest, OnlyNeverPublishedUnusedCoursesOfTheInstitutionGoAndTheyLeaveEveryList) {
  // The first two may go; the third gets a course plan below, which must hold it back.
  const int64_t free = added(u"可删"), other = added(u"也可删"), used = added(u"排过课");
  const int64_t published = number("SELECT auid FROM courses WHERE is_release = '1' LIMIT 1");
  const int64_t clazz = number("SELECT auid FROM clazzes WHERE name = '美术一班'");
  const std::string ids = std::to_string(free) + "," + std::to_string(published);
  // Makes the references a deletion has to deal with. The class lists both courses as numbers,
  // while the sign-ups hold the free one as a string and the published one as a number. The plan
  // names the used course in its class_id column.
  execute("UPDATE clazzes SET course_ids = '[" + ids + "]' WHERE auid = " + std::to_string(clazz) +
          "; UPDATE sign_ups SET course_id = '[\"" + std::to_string(free) + "\"," +
          std::to_string(published) + "]' WHERE clazz_id = " + std::to_string(clazz) +
          "; INSERT INTO course_plans (org_id, attend_time, finish_time, class_id)"
          " VALUES (1, '2026-01-01 09:00', '2026-01-01 10:00', " +
          std::to_string(used) + ")");
  // The parameter hides the fixture's own list(), so that one is called with its class name.
  const auto remove = [&](CallClient& who, std::vector<int64_t> list) {
    std::vector<Value> items;
    for (int64_t id : list) items.emplace_back(static_cast<double>(id));
    return said(dao(who, u"delete", {Value(kCourse), SchoolServer::list(items)}));
  };
  const int64_t count = number("SELECT COUNT(*) FROM courses");
  // Deletion is all or nothing: the free course must stay because the one beside it is published.
  // Courses in a forbidden state answer false, while a foreign course or a caller without the
  // right gets an error.
  EXPECT_EQ(remove(manager, {free, published}), "false");
  EXPECT_EQ(remove(manager, {free, used}), "false");
  EXPECT_EQ(remove(manager, {free, rivalCourse}), "error: 无权访问");
  EXPECT_EQ(remove(teacher, {free}), "error: 无权访问");
  // Checked after all four refusals, so a partial deletion in one of them shows up here.
  EXPECT_EQ(number("SELECT COUNT(*) FROM courses"), count);

  EXPECT_EQ(remove(manager, {free, other}), "true");
  EXPECT_EQ(number("SELECT COUNT(*) FROM courses"), count - 2);
  // Only the deleted id leaves the list: with 20 as the free course and 1 as the published one,
  // "[20,1]" becomes "[1]".
  EXPECT_EQ(rows("SELECT course_ids FROM clazzes WHERE auid = " + std::to_string(clazz)),
            std::vector<std::string>{"[" + std::to_string(published) + "]"});
  // The same holds for an id stored as a string: '["20",1]' must become "[1]" as well.
  for (const auto& list :
       rows("SELECT course_id FROM sign_ups WHERE clazz_id = " + std::to_string(clazz)))
    EXPECT_EQ(list, "[" + std::to_string(published) + "]");
  // A single id is accepted in place of a list, and the course plan still holds the course back.
  EXPECT_EQ(said(dao(manager, u"delete", {Value(kCourse), Value(static_cast<double>(used))})),
            "false");
}

TEST_F(CourseCallsTest, TheDemoCatalogueHoldsEveryStateAndABriefWithPictures) {
  // All three states must occur among the demo courses, so each can be seen without preparing
  // data.
  EXPECT_EQ(rows("SELECT DISTINCT is_release FROM courses WHERE organization_id = 1"
                 " ORDER BY is_release"),
            (std::vector<std::string>{"", "0", "1"}));
  const auto query = entity(
      manager, kCourse, u"queryAll",
      {list({list({Value(u"name"), Value(u"="), Value(u"创意美术")})}), Value(u""), list({})});
  const std::string brief = json(query.data);
  EXPECT_NE(brief.find(R"(["img","center",")"), std::string::npos) << brief;
  EXPECT_EQ(number("SELECT COUNT(*) FROM files WHERE label = '图标/基础数据/课程/简介'"
                   " AND owner_user_id = 1"),
            2);
  // The manager's session reads them.
  std::string cookie;
  // The download is a plain HTTP request outside the call client, so the session's cookie has to
  // be passed by hand.
  for (const auto& [name, value] : manager.cookies) cookie += name + "=" + value;
  const std::string id =
      rows("SELECT MIN(id) FROM files WHERE label = '图标/基础数据/课程/简介'").at(0);
  auto picture = harness.api().Post("/download", {{"Cookie", cookie}}, "auid=" + id,
                                    "application/x-www-form-urlencoded");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  // A PNG begins with the byte 0x89 and then these three letters, hence the offset of 1.
  EXPECT_EQ(picture->body.substr(1, 3), "PNG");
  // COALESCE shows a class without a course list as '-', which keeps it apart from one with an
  // empty text.
  EXPECT_EQ(rows("SELECT c.name || '|' || COALESCE(c.course_ids, '-') FROM clazzes c"
                 " WHERE c.org_id = 1 AND NOT EXISTS (SELECT 1 FROM sign_ups s"
                 " WHERE s.clazz_id = c.auid) ORDER BY c.auid"),
            (std::vector<std::string>{"书法兴趣班|-", "美术二班|[1]"}));
}

}  // namespace
