// The lesson calls as the week schedule sends them, straight to the server: what a lesson must
// be to be stored, the batch add, publishing and deleting through the generic calls, the
// institution's teacher list and who may do what.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerHarness.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;
using demo::DemoData;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// This path serves twice: as the class path of add, adds, _update and queryAll, and as a plain
// text value in the Dao calls, where it tells the generic method which kind of record to work on.
constexpr char16_t kPlan[] = u"orvo.plim.backstage.course.CoursePlan";
constexpr char16_t kDao[] = u"orvo.framework.db.Dao";
constexpr char16_t kBaseInfo[] = u"orvo.plim.BaseInfo";
// A day far from the demo's lessons.
constexpr char kDay[] = "2031-03-04";

// The demo's classes with their one course each, and the class without courses.
constexpr int kArt = 1, kEnglish = 2, kCoding = 3, kNoCourses = 4;
// Several expected rows spell this id out as 2, as in "2031-03-04 10:00|2031-03-04 11:30|2|", so
// another demo id would break those texts too.
constexpr int kTeacher = static_cast<int>(DemoData::kTeacherId);

// Packs several items into one argument. The vector given to call is the parameter list itself, so
// a method that takes a list needs {list({...})}, with both levels.
Value list(std::vector<Value> items) { return Value(Array::make(std::move(items))); }

// An aggregate filled by position, so the order of the fields is part of every case below. A case
// with its own day has to give teacher2 first, as in {"10:00", "11:00", kArt, kArt, kTeacher, 0,
// 0, "2031-03-05"}.
struct Lesson {
  std::string begin, end;
  // The clazz goes out as clazz_id and the course as class_id, two keys that are easily swapped. A
  // room or teacher2 of 0 means none: two lessons at the same time may both have room 0.
  int clazz, course, teacher, room, teacher2 = 0;
  std::string day = kDay;

  // The last three entries test what the server does with values from the client. The class name
  // and creator 99 are wrong on purpose and must not come back, while institution 1 is the
  // manager's own; a test that needs another one overwrites org_id.
  Value map() const {
    // Day and time are joined to minute precision, "2031-03-04 10:00", the same form the expected
    // rows are compared in.
    return Value(Record::make({{u"attend_time", Value(day + " " + begin)},
                               {u"finish_time", Value(day + " " + end)},
                               {u"clazz_id", Value(clazz)},
                               {u"class_id", Value(course)},
                               {u"teacher_id", Value(teacher)},
                               {u"teacher2_id", Value(teacher2)},
                               {u"clazzroom_id", Value(room)},
                               {u"clazz_name", Value(u"不会存下的名字")},
                               {u"creator", Value(u"99")},
                               {u"org_id", Value(u"1")}}));
  }
};

// Each test gets its own server with the demo data and two unpublished lessons, and starts signed
// in as the manager. The cookie is shared state: call sends whatever signInAs stored last, so the
// order of the two decides who is asking.
class LessonCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The methods and the demo flag are set before start, because the lookup right after it
    // already needs the demo's users.
    harness.methods() = rpc::MethodTable::global();
    harness.settings().demo = true;
    harness.start();
    // The second teacher's id is looked up by mobile number. Without such a user at(0) throws, and
    // setup ends here instead of going on with id 0.
    second = std::stoi(rows("SELECT id FROM users WHERE mobile = '" +
                            std::string(DemoData::kSecondTeacherMobile) + "'")
                           .at(0));
    // This has to come before the two lessons are added, since adding needs a session and is
    // refused to a teacher.
    signInAs(DemoData::kManagerId);
    // The day's fixture: the demo teacher teaches the art class without a classroom in the
    // morning, the second teacher the English class in room 1 in the afternoon.
    morning = addedId(Lesson{"10:00", "11:00", kArt, kArt, kTeacher, 0});
    // Later clashes are built on this lesson: 14:59 in room 1 is one minute before its end, and
    // 14:30 to 15:30 overlaps it for the second teacher.
    afternoon = addedId(Lesson{"14:00", "15:00", kEnglish, kEnglish, second, 1});
  }

  // Writes a session directly to the database instead of logging in, and replaces the cookie.
  // Calls made from here on count as this user's.
  void signInAs(int64_t user) {
    harness.server().database().transaction([&](db::Connection& c) {
      cookie = std::string(session::SessionStore::kCookieName) + "=" +
               session::SessionStore::createSession(c, user);
    });
  }

  // Sends one call with the current cookie. The auid names the record that a method such as
  // _update works on; calls that need no record leave it 0.
  calls::Reply call(const std::u16string& classPath, const std::u16string& method,
                    std::vector<Value> args, int64_t auid = 0) {
    auto envelope = calls::envelope(classPath, method, std::move(args));
    envelope->set(u"auid", Value(static_cast<double>(auid)));
    auto res = harness.postCall(calls::encode(Value(envelope)), {{"Cookie", cookie}});
    // ASSERT_TRUE cannot be used in a function that returns a value, so a missing response is
    // recorded as a failure and an empty reply is returned.
    EXPECT_TRUE(res);
    return res ? calls::decode(res->body) : calls::Reply{};
  }
  // Hands the reply back unjudged. A lesson that breaks a scheduling rule is answered with a text
  // in data and no error, while missing rights show up as an error.
  calls::Reply add(const Lesson& l) { return call(kPlan, u"add", {l.map()}); }
  // For lessons that must be accepted. On a refusal it records the failure with the server's text
  // and returns 0.
  int64_t addedId(const Lesson& l) {
    const auto reply = add(l);
    // The stored lesson comes back as an array in field order, not as a record with keys, so the
    // id has to be read by position: fields 0 to 14, then the id at 15.
    EXPECT_TRUE(reply.data.isArray()) << reply.errorText() << reply.data.toUtf8();
    // The record id follows the fifteen stored fields.
    return reply.data.isArray() ? static_cast<int64_t>(reply.data.asArray()->at(15).toNumber()) : 0;
  }

  // The first column of a query's rows, as texts ("NULL" for null).
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    // The rows are copied into texts while the transaction is open, so nothing handed back depends
    // on the connection.
    harness.server().database().transaction([&](db::Connection& c) {
      auto q = c.prepare(sql);
      while (q.step()) out.push_back(q.isNull(0) ? "NULL" : q.text(0));
    });
    return out;
  }
  // A snapshot of the whole table, taken before and after a call to show that nothing was stored
  // or changed. Sorting by auid keeps two snapshots comparable. In SQL, || with a null operand
  // gives null, so a row with a null column appears as a single "NULL".
  std::vector<std::string> lessons() {
    return rows(
        "SELECT auid || '|' || org_id || '|' || attend_time || '|' || finish_time || '|' ||"
        " clazz_id || '|' || class_id || '|' || teacher_id || '|' || teacher2_id || '|' ||"
        " clazzroom_id || '|' || is_release FROM course_plans ORDER BY auid");
  }
  // The last part tells the publication states apart: empty after add, "0" after adds and "1" once
  // published. A lesson that does not exist makes at(0) throw.
  std::string lesson(int64_t id) {
    return rows(
               "SELECT attend_time || '|' || finish_time || '|' || teacher_id || '|' ||"
               " is_release FROM course_plans WHERE auid = " +
               std::to_string(id))
        .at(0);
  }
  // Stores a lesson of institution 2 directly in the table, because add refuses the manager one.
  // It lies on the same day as the fixture's lessons, so only its institution sets it apart in a
  // query for that day.
  int64_t foreignLesson() {
    int64_t id = 0;
    harness.server().database().transaction([&](db::Connection& c) {
      c.execute(
          "INSERT INTO course_plans (org_id, attend_time, finish_time, is_release)"
          " VALUES (2, '2031-03-04 08:00', '2031-03-04 09:00', '0')");
      // The id is read inside the transaction, on the connection that made the insert.
      id = c.lastInsertId();
    });
    return id;
  }

  ServerHarness harness;
  // The complete header value, name=token, as call sends it.
  std::string cookie;
  int second = 0;
  int64_t morning = 0, afternoon = 0;
};

TEST_F(LessonCallsTest, ALessonIsStoredOnlyWhenItsTimesCourseAndPeopleFit) {
  // Apart from "teacher before class", each clash case shares just one thing with a stored lesson,
  // so one rule alone can refuse it. "The class is busy", for instance, takes the second teacher
  // and room 2, leaving the art class as the only overlap with the morning. "Teacher before class"
  // breaks both rules and fixes which text wins. Lessons that merely touch do not clash: 11:00 to
  // 12:00 fits after 10:00 to 11:00.
  const struct {
    const char* what;
    Lesson lesson;
    std::u16string refusal;  // empty: stored
  } cases[] = {
      {"ends before it begins",
       {"10:00", "09:00", kCoding, kCoding, second, 2},
       u"下课时间必须晚于上课时间！"},
      {"ends as it begins",
       {"10:00", "10:00", kCoding, kCoding, second, 2},
       u"下课时间必须晚于上课时间！"},
      {"another class's course",
       {"18:00", "19:00", kArt, kEnglish, kTeacher, 0},
       u"所选课程不属于该班级！"},
      {"a class without courses",
       {"18:00", "19:00", kNoCourses, kArt, kTeacher, 0},
       u"所选课程不属于该班级！"},
      {"the teacher is busy",
       {"10:30", "11:30", kCoding, kCoding, kTeacher, 2},
       u"授课老师在该时间段已有排课！"},
      {"the teacher is busy as second teacher",
       {"10:30", "11:30", kCoding, kCoding, second, 2, kTeacher},
       u"授课老师在该时间段已有排课！"},
      {"the class is busy",
       {"10:30", "11:30", kArt, kArt, second, 2},
       u"该班级在该时间段已有排课！"},
      {"the classroom is busy",
       {"14:59", "16:00", kCoding, kCoding, kTeacher, 1},
       u"该教室在该时间段已有排课！"},
      {"teacher before class",
       {"10:00", "11:00", kArt, kArt, kTeacher, 1},
       u"授课老师在该时间段已有排课！"},
      {"right after the morning's", {"11:00", "12:00", kArt, kArt, kTeacher, 1}, u""},
      {"right before the morning's", {"09:00", "10:00", kArt, kArt, kTeacher, 1}, u""},
      {"no classroom beside another without", {"10:00", "11:00", kCoding, kCoding, second, 0}, u""},
      {"the same times another day",
       {"10:00", "11:00", kArt, kArt, kTeacher, 0, 0, "2031-03-05"},
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = lessons();
    const auto reply = add(c.lesson);
    // A broken rule is an ordinary answer, so there must be no error even where a refusal is
    // expected.
    ASSERT_TRUE(reply.error.isNull()) << reply.errorText();
    if (!c.refusal.empty()) {
      EXPECT_EQ(reply.data.toString(), c.refusal);
      EXPECT_EQ(lessons(), before);
      continue;
    }
    ASSERT_TRUE(reply.data.isArray());
    // Position 15 holds the id, after the fifteen stored fields.
    const std::string id = reply.data.asArray()->at(15).toUtf8();
    // Names come from the ids, the creator and institution from the session.
    EXPECT_EQ(rows("SELECT creator || '|' || org_id FROM course_plans WHERE auid = " + id),
              std::vector<std::string>{"1|1"});
    // The joined class name follows the id and the date and classroom name.
    EXPECT_EQ(
        reply.data.asArray()->at(18).toUtf8(),
        rows("SELECT name FROM clazzes WHERE auid = " + std::to_string(c.lesson.clazz)).at(0));
    // Removes the accepted lesson, so that the next case again meets only the two lessons of the
    // fixture.
    harness.server().database().transaction(
        [&](db::Connection& db) { db.execute("DELETE FROM course_plans WHERE auid = " + id); });
  }
}

TEST_F(LessonCallsTest, AChangeKeepsTheRulesButNotAgainstTheLessonItselfAndNeverOfAPublishedOne) {
  // Sends only the fields to change. The lesson is named by the auid of the envelope, not by an
  // entry in the map.
  auto change = [&](int64_t id, Value map) { return call(kPlan, u"_update", {map}, id); };
  // 10:00 to 11:30 overlaps the lesson's own stored 10:00 to 11:00, so this passes only if the
  // check leaves the lesson itself out.
  const auto longer =
      change(morning, Value(Record::make({{u"finish_time", Value(std::string(kDay) + " 11:30")}})));
  ASSERT_TRUE(longer.data.isArray()) << longer.errorText() << longer.data.toUtf8();
  // Begin and teacher were not in the map and keep their stored values.
  EXPECT_EQ(lesson(morning), "2031-03-04 10:00|2031-03-04 11:30|2|");

  // Moves the lesson to 14:30 and gives it to the second teacher, who is busy from 14:00 to 15:00.
  // Class and room differ from that lesson's, which leaves the teacher rule.
  const auto clash =
      change(morning, Value(Record::make({{u"attend_time", Value(std::string(kDay) + " 14:30")},
                                          {u"finish_time", Value(std::string(kDay) + " 15:30")},
                                          {u"teacher_id", Value(second)}})));
  EXPECT_EQ(clash.data.toString(), u"授课老师在该时间段已有排课！");
  EXPECT_EQ(lesson(morning), "2031-03-04 10:00|2031-03-04 11:30|2|");

  // Publishes directly in the table, so this test does not depend on the publishing call.
  harness.server().database().transaction([&](db::Connection& db) {
    db.execute("UPDATE course_plans SET is_release = '1' WHERE auid = " + std::to_string(morning));
  });
  // 11:30 to 12:00 is free for everyone, so only the publication can cause the refusal.
  const auto published =
      change(morning, Value(Record::make({{u"finish_time", Value(std::string(kDay) + " 12:00")}})));
  EXPECT_EQ(published.data.toString(), u"已发布的排课不能修改！");
  EXPECT_EQ(lesson(morning), "2031-03-04 10:00|2031-03-04 11:30|2|1");
}

TEST_F(LessonCallsTest, ABatchStoresUnpublishedLessonsCheckedAgainstEachOtherOrNone) {
  const std::string day = "2031-03-10";
  const auto before = lessons();
  // Nothing is stored on this day yet. The third lesson clashes with the first of the same batch,
  // 10:30 against 10:00 to 11:00 for one teacher, so the check has to see lessons that came
  // earlier in the list.
  const auto clash =
      call(kPlan, u"adds",
           {list({Lesson{"10:00", "11:00", kArt, kArt, kTeacher, 0, 0, day}.map(),
                  Lesson{"14:00", "15:00", kArt, kArt, kTeacher, 0, 0, day}.map(),
                  Lesson{"10:30", "11:30", kEnglish, kEnglish, kTeacher, 0, 0, day}.map()})});
  ASSERT_TRUE(clash.error.isNull()) << clash.errorText();
  // Unlike the refusal of add, this text starts with the date and times of the lesson that does
  // not fit, because the batch holds several.
  EXPECT_EQ(clash.data.toString(), u"2031-03-10 10:30-11:30 授课老师在该时间段已有排课！");
  // The first two lessons fit by themselves but must not stay behind.
  EXPECT_EQ(lessons(), before);

  auto published = Lesson{"10:00", "11:00", kArt, kArt, kTeacher, 0, 0, day}.map();
  // Asks for a published lesson; the row must still be stored with "0".
  published.set(u"is_release", Value(u"1"));
  const auto stored = call(
      kPlan, u"adds",
      {list({published, Lesson{"10:30", "11:30", kEnglish, kEnglish, second, 0, 0, day}.map()})});
  const auto items = rpc::ArrayCollection::itemsOf(stored.data);
  ASSERT_TRUE(items) << stored.errorText() << stored.data.toUtf8();
  EXPECT_EQ(items->size(), 2u);
  // The refused batch left nothing on this day, so these two rows are exactly the ones just
  // stored.
  EXPECT_EQ(rows("SELECT is_release FROM course_plans WHERE attend_date = '" + day + "'"),
            (std::vector<std::string>{"0", "0"}));
}

TEST_F(LessonCallsTest, PublishingChangesOnlyThePublicationAndDeletingTakesUnpublishedOwnLessons) {
  const int64_t foreign = foreignLesson();
  // The first record also carries a new time and teacher, which must be ignored. The other two
  // name a lesson that does not exist and one of institution 2.
  const auto publish =
      call(kDao, u"updateReturnMapData",
           {Value(kPlan),
            list({Value(Record::make({{u"auid", Value(static_cast<double>(morning))},
                                      {u"is_release", Value(u"1")},
                                      {u"attend_time", Value(std::string(kDay) + " 08:00")},
                                      {u"teacher_id", Value(second)}})),
                  Value(Record::make({{u"auid", Value(99999)}, {u"is_release", Value(u"1")}})),
                  Value(Record::make({{u"auid", Value(static_cast<double>(foreign))},
                                      {u"is_release", Value(u"1")}}))})});
  const auto answers = rpc::ArrayCollection::itemsOf(publish.data);
  ASSERT_TRUE(answers) << publish.errorText();
  // Answers match the records by position, with null where nothing was published. One bad record
  // does not stop the others, unlike in the delete below.
  ASSERT_EQ(answers->size(), 3u);
  EXPECT_EQ(answers->at(0).get(u"is_release").toString(), u"1");
  EXPECT_EQ(answers->at(0).get(u"attend_time").toUtf8(), std::string(kDay) + " 10:00");
  EXPECT_TRUE(answers->at(1).isNull()) << "a lesson gone";
  EXPECT_TRUE(answers->at(2).isNull()) << "another institution's";
  EXPECT_EQ(lesson(morning), "2031-03-04 10:00|2031-03-04 11:00|2|1");
  EXPECT_EQ(lesson(foreign), "2031-03-04 08:00|2031-03-04 09:00|0|0");

  auto remove = [&](std::vector<int64_t> ids) {
    std::vector<Value> items;
    for (int64_t id : ids) items.emplace_back(static_cast<double>(id));
    return call(kDao, u"delete", {Value(kPlan), list(items)});
  };
  const auto before = lessons();
  // The morning lesson is published by now. Each group puts the deletable afternoon lesson first,
  // so a delete that worked item by item would show up as a missing row.
  for (const auto& ids : std::vector<std::vector<int64_t>>{
           {afternoon, morning}, {afternoon, foreign}, {afternoon, 99999}}) {
    const auto refused = remove(ids);
    ASSERT_TRUE(refused.error.isNull()) << refused.errorText();
    // A refused delete answers false and is no error.
    EXPECT_FALSE(refused.data.toBoolean());
    EXPECT_EQ(lessons(), before);
  }
  // The same lesson goes once it is alone, so its companions were what held it back.
  EXPECT_TRUE(remove({afternoon}).data.toBoolean());
  EXPECT_TRUE(rows("SELECT 1 FROM course_plans WHERE auid = " + std::to_string(afternoon)).empty());
}

TEST_F(LessonCallsTest, TheTeacherListIsTheInstitutionsActiveTeachersForItsManagers) {
  const auto teachers = call(kBaseInfo, u"loadTeacherByDepartment", {Value(u"1")});
  const auto items = rpc::ArrayCollection::itemsOf(teachers.data);
  ASSERT_TRUE(items) << teachers.errorText();
  ASSERT_EQ(items->size(), 2u) << "the manager is none of them";
  EXPECT_EQ(items->at(0).get(u"uid").toNumber(), kTeacher);
  EXPECT_EQ(items->at(0).get(u"name").toString(), u"演示老师");
  EXPECT_EQ(items->at(1).get(u"uid").toNumber(), second);
  EXPECT_EQ(items->at(1).get(u"name").toString(), u"演示老师二");
  // Confirms what the case "a class without courses" builds on: class 4 has this name and a null
  // course list. If either were different, the query would not give the single row "1".
  EXPECT_EQ(rows("SELECT course_ids IS NULL FROM clazzes WHERE auid = " +
                 std::to_string(kNoCourses) + " AND name = '书法兴趣班'"),
            std::vector<std::string>{"1"});
}

TEST_F(LessonCallsTest, ATeachersWritesAndAnotherInstitutionAreRefusedAndChangeNothing) {
  const int64_t foreign = foreignLesson();
  const auto before = lessons();
  const Value id(static_cast<double>(morning));
  // 18:00 is free for class and teacher, so the institution is the only reason left to refuse this
  // lesson.
  auto foreignMap = Lesson{"18:00", "19:00", kArt, kArt, kTeacher, 0}.map();
  foreignMap.set(u"org_id", Value(u"2"));
  const struct {
    const char* what;
    int64_t user;
    std::u16string classPath, method;
    std::vector<Value> args;
    int64_t auid = 0;
  } cases[] = {
      {"a teacher adds",
       kTeacher,
       kPlan,
       u"add",
       {Lesson{"18:00", "19:00", kArt, kArt, kTeacher, 0}.map()}},
      {"a teacher changes",
       kTeacher,
       kPlan,
       u"_update",
       {Value(Record::make({{u"teacher_id", Value(second)}}))},
       morning},
      {"a teacher copies",
       kTeacher,
       kPlan,
       u"adds",
       {list({Lesson{"18:00", "19:00", kArt, kArt, kTeacher, 0}.map()})}},
      {"a teacher publishes",
       kTeacher,
       kDao,
       u"updateReturnMapData",
       {Value(kPlan), list({Value(Record::make({{u"auid", id}, {u"is_release", Value(u"1")}}))})}},
      {"a teacher deletes", kTeacher, kDao, u"delete", {Value(kPlan), list({id})}},
      {"a teacher asks for the teachers",
       kTeacher,
       kBaseInfo,
       u"loadTeacherByDepartment",
       {Value(1)}},
      {"a lesson for another institution", DemoData::kManagerId, kPlan, u"add", {foreignMap}},
      {"another institution's lesson changed",
       DemoData::kManagerId,
       kPlan,
       u"_update",
       {Value(Record::make({{u"teacher_id", Value(0)}}))},
       foreign},
      {"another institution's lessons",
       DemoData::kManagerId,
       kPlan,
       u"queryAll",
       {list({list({Value(u"org_id"), Value(u"="), Value(u"2")})}), Value(u""), list({}),
        Value(false)}},
      {"another institution's teachers",
       DemoData::kManagerId,
       kBaseInfo,
       u"loadTeacherByDepartment",
       {Value(u"2")}},
  };
  // The snapshot was taken after the foreign lesson was stored, so it also shows changes to that
  // one. The user differs between cases, hence the new session in each round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    signInAs(c.user);
    const auto reply = call(c.classPath, c.method, c.args, c.auid);
    EXPECT_EQ(reply.errorText(), "无权访问");
    EXPECT_EQ(lessons(), before);
  }
  // Members read.
  signInAs(kTeacher);
  // A condition is a triple of field, operator and value, and "=<>=" takes a pair of bounds, here
  // the same day twice. The foreign lesson lies on that day as well and is kept out by the org_id
  // condition, which leaves the two of the fixture.
  const auto day =
      call(kPlan, u"queryAll",
           {list({list({Value(u"attend_date"), Value(u"=<>="), list({Value(kDay), Value(kDay)})}),
                  list({Value(u"org_id"), Value(u"="), Value(u"1")})}),
            Value(u""), list({}), Value(false)});
  const auto items = rpc::ArrayCollection::itemsOf(day.data);
  ASSERT_TRUE(items) << day.errorText();
  EXPECT_EQ(items->size(), 2u) << "published or not";
}

}  // namespace
