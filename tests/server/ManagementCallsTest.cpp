// The manager's calls on classrooms and teachers, straight against the server over the demo
// data: adding and changing classrooms, the teacher list and its review, the institution's
// summary, and the refusals of every call that a caller may not make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CallClient.h"
#include "ServerHarness.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using demo::DemoData;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using Client = CallClient;

namespace {

constexpr char kPassword[] = "demo-pass";
constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";
constexpr char16_t kDao[] = u"orvo.framework.db.Dao";
constexpr char16_t kClassroom[] = u"orvo.plim.backstage.course.Classroom";

// Where a classroom's record array holds its fields: the stored ones, then the id.
enum RoomAt { kName = 0, kConfigure = 1, kUseTime = 4, kOrgId = 5, kCreator = 6, kCreateTime = 7 };

// Expects a reply without an error and unpacks its collection. When the data holds no collection
// it hands back an empty array, so a caller that compares sizes or names fails on the comparison
// and does not dereference null.
std::shared_ptr<Array> items(const calls::Reply& r) {
  EXPECT_TRUE(r.error.isNull()) << r.errorText();
  auto list = rpc::ArrayCollection::itemsOf(r.data);
  return list ? list : Array::make();
}

// Runs a server of its own for each test, with the demo data behind it, a signed-in manager and a
// signed-in teacher. Tests make calls through the clients and then read the tables with SQL, so
// they check both the answer and what was stored. GoogleTest builds a new fixture object per test,
// so rooms added or states moved in one test are not seen by the next.
class ManagementCallsTest : public ::testing::Test {
 protected:
  // The method table, the salt and the demo settings are filled in before start(), and the logins
  // come after it because they are calls to the running server. The ASSERTs end the set-up at a
  // failed login, and GoogleTest then skips the test body, which would otherwise report refusals
  // that have nothing to do with its subject.
  void SetUp() override {
    harness.methods() = rpc::MethodTable::global();
    harness.settings().loginSalt = "management-salt";
    harness.settings().demo = true;
    harness.settings().demoPassword = kPassword;
    harness.start();
    ASSERT_TRUE(manager.login(DemoData::kManagerMobile, kPassword).data.isRecord());
    ASSERT_TRUE(teacher.login(DemoData::kTeacherMobile, kPassword).data.isRecord());
  }

  // The caller states how many columns the SELECT has. A query on creator, createTime and org_id
  // passes 3, while the default of 1 suits counts and single ids.
  std::vector<std::string> rows(const std::string& sql, int columns = 1) {
    return harness.rows(sql, columns);
  }
  std::string one(const std::string& sql, int columns = 1) { return harness.one(sql, columns); }
  void execute(const std::string& sql) { harness.execute(sql); }
  // The id of the membership in `institution` of the account with that mobile number.
  int64_t link(const std::string& mobile, int institution = 1) {
    // Joins by mobile number and then narrows by institution, since memberships are kept per
    // institution. std::stoll throws on text that holds no number, so a wrong mobile stops the
    // test here and does not yield a made-up id.
    return std::stoll(
        one("SELECT m.id FROM memberships m JOIN users u ON u.id = m.user_id"
            " WHERE u.mobile = '" +
            mobile + "' AND m.institution_id = " + std::to_string(institution)));
  }
  // The account's id, which is not the membership's id from link(). The review call needs both,
  // and they must belong together.
  int64_t user(const std::string& mobile) {
    return std::stoll(one("SELECT id FROM users WHERE mobile = '" + mobile + "'"));
  }

  // Adding goes through the general Dao service, which is told the class name first and the fields
  // second.
  calls::Reply addRoom(Client& c, Value map) {
    return c.call(kDao, u"addReturnData", {Value(kClassroom), std::move(map)});
  }
  // Changing is a call on the classroom class itself. The record's id travels beside the arguments
  // as the target, so the map holds only the fields to change.
  calls::Reply changeRoom(Client& c, int64_t auid, Value map) {
    return c.call(kClassroom, u"updateReturnData", {std::move(map)}, auid);
  }
  // Sends both ids as doubles, the number form of Value used here. A double holds whole numbers
  // exactly up to 2^53, so the row ids of these tests arrive unchanged.
  calls::Reply setState(Client& c, int64_t torg, const char* word, int64_t teacherId) {
    return c.call(
        kUserService, u"updateState",
        {Value(static_cast<double>(torg)), Value(word), Value(static_cast<double>(teacherId))});
  }

  // Must stay above the clients. Members are built in the order they are declared and destroyed in
  // reverse, so the harness exists before a client is tied to it and outlives both.
  ServerHarness harness;
  Client manager{harness};
  Client teacher{harness};
};

// Covers which fields of a new classroom come from the caller and which from the session. The
// name, configuration and slot text are taken from the map, whereas creator and creation time are
// set by the server whatever the map says.
TEST_F(ManagementCallsTest, AClassroomIsAddedWithTheSessionsIdsAndItsSlotTextAsSent) {
  // The creator 999 and the date in 2000 are planted to be overridden. If the server copied the
  // map as it came, the checks on kCreator and kCreateTime below would fail.
  const auto added =
      addRoom(manager, Value(Record::make({{u"name", Value("401教室")},
                                           {u"configure", Value("8个座位")},
                                           {u"useTime", Value("08:00-09:00,10:00-11:00,")},
                                           {u"org_id", Value("1")},
                                           {u"creator", Value("999")},
                                           {u"createTime", Value("2000-01-01 00:00:00")}})));
  ASSERT_TRUE(added.error.isNull()) << added.errorText();
  const auto room = added.data.asArray();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->at(kName).toUtf8(), "401教室");
  // The slot text is stored as it was sent, without being split and joined again. Two slots with a
  // comma after each come back with both commas.
  EXPECT_EQ(room->at(kUseTime).toUtf8(), "08:00-09:00,10:00-11:00,") << "the trailing comma stays";
  EXPECT_EQ(room->at(kOrgId).toUtf8(), "1");
  // The id of the signed-in manager, not the 999 from the map.
  EXPECT_EQ(room->at(kCreator).toUtf8(), std::to_string(DemoData::kManagerId));
  EXPECT_NE(room->at(kCreateTime).toUtf8(), "2000-01-01 00:00:00");
  // A time written like the one sent, with date, blank and time of day, has 10 + 1 + 8 = 19
  // characters. Checking the length avoids comparing with a clock.
  EXPECT_EQ(room->at(kCreateTime).toUtf8().size(), 19u);

  // The list answers the rooms in the order they were added.
  const auto listed = items(
      manager.call(kClassroom, u"queryAll",
                   {Value(Array::of({Value(Array::of({Value("org_id"), Value("="), Value("1")}))})),
                    Value(""), Value(Array::make()), Value(false)}));
  std::vector<std::string> names;
  // Six demo rooms plus the one just added make seven. The expected order is not sorted by name,
  // since 102 stands after 301, so sorting by name would fail here.
  for (const Value& r : listed->items) names.push_back(r.asArray()->at(kName).toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"101教室", "202教室", "301教室", "102教室", "舞蹈房",
                                             "多功能厅", "401教室"}));

  // A teacher of the institution reads them too.
  EXPECT_EQ(
      items(teacher.call(kClassroom, u"queryAll",
                         {Value(Array::make()), Value(""), Value(Array::make()), Value(false)}))
          ->size(),
      7u);
}

// Adding refuses a missing name as well as an empty one. Changing refuses an empty name, but a map
// without the key is accepted, as the next test shows when it changes only the other fields.
TEST_F(ManagementCallsTest, AClassroomNeedsANameWhenAddedAndKeepsOneWhenChanged) {
  const std::string before = one("SELECT COUNT(*) FROM classrooms");
  // Three ways to have no name. The undefined Value stands for leaving the key out altogether,
  // while the empty text and null are really sent.
  for (const Value& name : {Value(), Value(""), Value::null()}) {
    auto map = Record::make({{u"org_id", Value("1")}, {u"configure", Value("x")}});
    // Setting an undefined value would still put the key in the map, so it is skipped to get a
    // record without a name.
    if (!name.isUndefined()) map->set(u"name", name);
    EXPECT_EQ(addRoom(manager, Value(map)).errorText(), "请填写教室名称");
  }
  // Refused calls must leave no row behind, so the count is the one taken before the loop.
  EXPECT_EQ(one("SELECT COUNT(*) FROM classrooms"), before);
  const int64_t first = std::stoll(one("SELECT auid FROM classrooms WHERE name = '101教室'"));
  EXPECT_EQ(changeRoom(manager, first, Value(Record::make({{u"name", Value("")}}))).errorText(),
            "请填写教室名称");
  // Reads the table again, because an error text alone does not show that the old name survived.
  EXPECT_EQ(one("SELECT name FROM classrooms WHERE auid = " + std::to_string(first)), "101教室");
}

// A change writes the fields it accepts and passes over the others without an error. The answer is
// the whole record as an array, so the new values can be read from it by position.
TEST_F(ManagementCallsTest, AClassroomChangeStoresTheFieldsItKnowsAndAnswersTheRecord) {
  const int64_t room = std::stoll(one("SELECT auid FROM classrooms WHERE name = '202教室'"));
  // Three columns that the change must not touch, read in advance as one string and compared with
  // the same query afterwards.
  const std::string kept = one(
      "SELECT creator, createTime, org_id FROM classrooms WHERE auid = " + std::to_string(room), 3);
  // Mixes two accepted fields with an unknown one and two that the server keeps to itself. The
  // last three must neither be stored nor make the call fail.
  const auto changed =
      changeRoom(manager, room,
                 Value(Record::make({{u"configure", Value("新的配置")},
                                     {u"useTime", Value("09:00-10:00,,")},
                                     {u"bogus", Value("ignored")},
                                     {u"creator", Value("999")},
                                     {u"createTime", Value("2000-01-01 00:00:00")}})));
  ASSERT_TRUE(changed.error.isNull()) << changed.errorText();
  ASSERT_TRUE(changed.data.asArray());
  EXPECT_EQ(changed.data.asArray()->at(kConfigure).toUtf8(), "新的配置");
  // Even an empty slot between two commas is kept, so the server does not tidy the text.
  EXPECT_EQ(changed.data.asArray()->at(kUseTime).toUtf8(), "09:00-10:00,,");
  EXPECT_EQ(
      one("SELECT creator, createTime, org_id FROM classrooms WHERE auid = " + std::to_string(room),
          3),
      kept);
  // An id that no classroom has is answered with null data. This differs from a room of another
  // institution, which is refused with an error in the last test.
  EXPECT_TRUE(
      changeRoom(manager, 99999, Value(Record::make({{u"name", Value("x")}}))).data.isNull())
      << "no record, no answer";
}

// Checks the list's order and members, then the fields of its rows, then the name filter. A row
// carries two ids: id is the account and torg_id the membership, and both go into the review call.
TEST_F(ManagementCallsTest, TheTeacherListHoldsEveryTeacherMembershipWithItsRowFields) {
  const auto all = items(manager.call(kUserService, u"getTeachers", {Value("1"), Value("")}));
  std::vector<std::string> names;
  for (const Value& row : all->items) names.push_back(row.get(u"name").toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"演示老师", "演示老师二", "王晓燕", "李建国", "赵敏"}))
      << "no manager, every state, in the order they joined";

  // The third row, 王晓燕, is the account 13800000011, still waiting for review. The later tests use
  // the same account whenever they need a pending membership.
  const Value pending = all->at(2);
  EXPECT_EQ(pending.get(u"id").toNumber(), user("13800000011"));
  EXPECT_EQ(pending.get(u"torg_id").toNumber(), link("13800000011"));
  EXPECT_EQ(pending.get(u"phonenum").toUtf8(), "13800000011");
  EXPECT_EQ(pending.get(u"school").toUtf8(), "演示师范大学");
  EXPECT_EQ(pending.get(u"sex").toNumber(), 1);
  // A birthday that was not given is null, while the row after this one has a real date. Code that
  // reads the list has to handle both.
  EXPECT_TRUE(pending.get(u"birthday").isNull());
  EXPECT_EQ(pending.get(u"portrait").toUtf8(), "images/register/head.png");
  EXPECT_EQ(pending.get(u"course").toUtf8(),
            "创意美术，少儿英语，乐高编程，自然科学，书法，围棋，舞蹈，钢琴");
  EXPECT_EQ(pending.get(u"state").toUtf8(), "未审核");
  EXPECT_FALSE(pending.get(u"profile").toUtf8().empty());
  // Together with the pending row above, rows 3, 4 and 1 cover all four state words: rejected,
  // expired and active.
  EXPECT_TRUE(all->at(3).get(u"birthday").isDate());
  EXPECT_EQ(all->at(3).get(u"state").toUtf8(), "审核不通过");
  EXPECT_EQ(all->at(4).get(u"state").toUtf8(), "过期");
  EXPECT_EQ(all->at(1).get(u"state").toUtf8(), "正常");

  // The filter matches a part of the name literally. 晓 finds 王晓燕, and 演示老师 finds both 演示老师 and
  // 演示老师二. Used as LIKE wildcards, % and _ would match all five names, but here they find none. A
  // trailing blank counts as part of the text, so it finds none either, and null means no filter.
  const struct {
    Value filter;
    size_t count;
  } filters[] = {{Value("晓"), 1}, {Value::null(), 5},     {Value("%"), 0},
                 {Value("_"), 0},  {Value("演示老师"), 2}, {Value("王晓燕 "), 0}};
  // The institution goes as the number 1 here and as the text "1" above, and both forms must be
  // accepted.
  for (const auto& f : filters)
    EXPECT_EQ(items(manager.call(kUserService, u"getTeachers", {Value(1), f.filter}))->size(),
              f.count)
        << f.filter.toUtf8();
}

// Walks one membership through a chain of states. A move that is not allowed is no error: the
// reply carries false and the stored state stays. Errors are kept for wrong ids and unknown words,
// which the last test covers.
TEST_F(ManagementCallsTest, TheReviewMovesAMembershipOnlyAlongTheAllowedRoads) {
  const int64_t torg = link("13800000011");
  const int64_t id = user("13800000011");
  // The order of the rows matters, because each step starts from the state the one before it left.
  // For example, 过期 fails in the first row from 未审核 but succeeds in the fifth from 正常. Repeating
  // 正常 answers false, whereas repeating 审核不通过 answers true.
  const struct {
    const char* word;
    bool moved;
    const char* stored;
  } steps[] = {
      {"过期", false, "未审核"},      // a pending teacher has not joined yet
      {"正常", true, "正常"},         // approved
      {"正常", false, "正常"},        // approved meanwhile: the second approval fails
      {"审核不通过", false, "正常"},  // an active teacher is not rejected
      {"过期", true, "过期"},         // left
      {"审核不通过", true, "审核不通过"},
      {"审核不通过", true, "审核不通过"},
      {"正常", true, "正常"},
  };
  for (const auto& s : steps) {
    const auto reply = setState(manager, torg, s.word, id);
    ASSERT_TRUE(reply.error.isNull()) << s.word << ": " << reply.errorText();
    EXPECT_EQ(reply.data.toBoolean(), s.moved) << s.word;
    // Compares the table too, so a reply of false that had nevertheless written the new state
    // would be caught.
    EXPECT_EQ(one("SELECT state FROM memberships WHERE id = " + std::to_string(torg)), s.stored)
        << s.word;
  }
}

// The summary gives both numbers and lists, and they do not count the same thing for teachers:
// teacherNum is 2, the active ones, while the teachers list holds all 5 memberships.
TEST_F(ManagementCallsTest, TheSummaryCountsTheInstitutionsRecordsAndActiveTeachers) {
  const auto reply = manager.call(kUserService, u"getOrganizationInfo", {Value("1")});
  ASSERT_TRUE(reply.error.isNull()) << reply.errorText();
  const Value s = reply.data;
  EXPECT_EQ(s.get(u"clazzNum").toNumber(), 5);
  EXPECT_EQ(s.get(u"classroomNum").toNumber(), 6);
  EXPECT_EQ(s.get(u"teacherNum").toNumber(), 2) << "the two active demo teachers";
  EXPECT_EQ(s.get(u"courseNum").toNumber(), 5);
  EXPECT_EQ(s.get(u"studentNum").toNumber(), 12);
  EXPECT_EQ(rpc::ArrayCollection::itemsOf(s.get(u"teachers"))->size(), 5u);
  EXPECT_EQ(rpc::ArrayCollection::itemsOf(s.get(u"students"))->size(), 12u);

  // A pupil taken out of every class no longer counts.
  execute("UPDATE sign_ups SET tag = '1' WHERE baby_name = '小明'");
  // The pupil's sign-up rows still exist with their tag set to 1, so the count has to look at the
  // tag. It drops from 12 to 11.
  EXPECT_EQ(manager.call(kUserService, u"getOrganizationInfo", {Value(1)})
                .data.get(u"studentNum")
                .toNumber(),
            11);
}

// Runs a table of calls that must fail, each with its exact error text, and then compares the
// tables with their earlier content. The cases cover the wrong role, no session, a foreign
// institution, ids that do not fit together, bad state words and taken names.
TEST_F(ManagementCallsTest, HostileCallsAreRefusedAndChangeNothing) {
  // Another institution with a teacher and a classroom of its own.
  execute(
      "INSERT INTO users (id, mobile, name, created_at) VALUES (900, '13900000900', '外校老师', 0);"
      "INSERT INTO memberships (user_id, institution_id, role, state) VALUES (900, 2, 'teacher',"
      " '未审核');"
      "INSERT INTO classrooms (org_id, name) VALUES (2, '外校教室');");
  // The new teacher belongs to institution 2, so the default institution of link() would find no
  // row.
  const int64_t foreignLink = link("13900000900", 2);
  const int64_t foreignRoom = std::stoll(one("SELECT auid FROM classrooms WHERE org_id = 2"));
  const int64_t room = std::stoll(one("SELECT auid FROM classrooms WHERE name = '202教室'"));
  const int64_t pending = link("13800000011");
  const int64_t pendingUser = user("13800000011");
  // Puts the rows of both tables into one list, memberships first. The ORDER BY clauses keep the
  // order stable, so two snapshots are equal exactly when these columns are.
  const auto snapshot = [this] {
    auto all = rows("SELECT id, user_id, role, state FROM memberships ORDER BY id", 4);
    for (auto& r : rows("SELECT auid, org_id, name, configure, useTime, creator FROM classrooms"
                        " ORDER BY auid",
                        6))
      all.push_back(r);
    return all;
  };
  // Taken after the foreign rows were inserted, so any difference later comes from the calls.
  const auto before = snapshot();

  // This client is never logged in, so its call arrives without a session.
  Client nobody(harness);
  const Value room2 = Value(Record::make({{u"name", Value("新教室")}, {u"org_id", Value("2")}}));
  // The lambdas capture by reference and run in the loop below, so the locals they use must live
  // until then. A membership that does not exist gets the same 无权访问 as a foreign one. An own
  // membership paired with the wrong teacher id gets a message of its own.
  const struct {
    const char* what;
    std::function<calls::Reply()> call;
    std::string error;
  } cases[] = {
      {"a teacher lists the teachers",
       [&] {
         return teacher.call(kUserService, u"getTeachers", {Value("1"), Value("")});
       },
       "无权访问"},
      {"a teacher approves", [&] { return setState(teacher, pending, "正常", pendingUser); },
       "无权访问"},
      {"a teacher asks for the summary",
       [&] { return teacher.call(kUserService, u"getOrganizationInfo", {Value("1")}); },
       "无权访问"},
      {"a teacher adds a classroom",
       [&] {
         return addRoom(teacher,
                        Value(Record::make({{u"name", Value("x")}, {u"org_id", Value("1")}})));
       },
       "无权访问"},
      {"a teacher changes a classroom",
       [&] {
         return changeRoom(teacher, room, Value(Record::make({{u"name", Value("x")}})));
       },
       "无权访问"},
      {"nobody signed in lists the teachers",
       [&] {
         return nobody.call(kUserService, u"getTeachers", {Value("1"), Value("")});
       },
       "请先登录"},
      {"another institution's teachers",
       [&] {
         return manager.call(kUserService, u"getTeachers", {Value("2"), Value("")});
       },
       "无权访问"},
      {"another institution's summary",
       [&] { return manager.call(kUserService, u"getOrganizationInfo", {Value(2)}); }, "无权访问"},
      {"a summary of no institution",
       [&] { return manager.call(kUserService, u"getOrganizationInfo", {Value("1 OR 1")}); },
       "无权访问"},
      {"another institution's membership",
       [&] { return setState(manager, foreignLink, "正常", 900); }, "无权访问"},
      {"a membership that does not exist",
       [&] { return setState(manager, 99999, "正常", pendingUser); }, "无权访问"},
      {"a forged teacher id",
       [&] { return setState(manager, pending, "正常", DemoData::kTeacherId); },
       "该成员不是本机构的这位老师"},
      {"the manager's own membership",
       [&] {
         // The two ids belong together here, but the membership is the manager's and not a
         // teacher's, so the call is refused just like a mismatched pair.
         return setState(manager, link(DemoData::kManagerMobile), "过期", DemoData::kManagerId);
       },
       "该成员不是本机构的这位老师"},
      {"an unknown state word", [&] { return setState(manager, pending, "未审核", pendingUser); },
       "状态无效：未审核"},
      {"a state word with a blank",
       [&] { return setState(manager, pending, "正常 ", pendingUser); }, "状态无效：正常 "},
      {"a classroom for another institution", [&] { return addRoom(manager, room2); }, "无权访问"},
      {"another institution's classroom",
       [&] {
         return changeRoom(manager, foreignRoom, Value(Record::make({{u"name", Value("x")}})));
       },
       "无权访问"},
      {"a classroom moved to another institution",
       [&] {
         // The room is the manager's own, so checking the target is not enough. The org_id in the
         // map has to be checked as well, or the room could be moved out to institution 2.
         return changeRoom(manager, room, Value(Record::make({{u"org_id", Value("2")}})));
       },
       "无权访问"},
      {"a classroom renamed to a taken name",
       [&] {
         // Names are unique within an institution, and the rule holds for a change as well as for
         // adding. The error repeats the name that is taken.
         return changeRoom(manager, room, Value(Record::make({{u"name", Value("101教室")}})));
       },
       "本机构已存在同名的教室101教室"},
      {"a classroom added under a taken name",
       [&] {
         return addRoom(
             manager, Value(Record::make({{u"name", Value("301教室")}, {u"org_id", Value("1")}})));
       },
       "本机构已存在同名的教室301教室"},
  };
  // Each case reports under its own description and uses EXPECT, so one failing case does not hide
  // those after it.
  for (const auto& c : cases) {
    const auto reply = c.call();
    // A refusal still has to be a proper reply that the client can decode, not a broken response.
    EXPECT_TRUE(reply.decoded) << c.what;
    EXPECT_EQ(reply.errorText(), c.error) << c.what;
    EXPECT_TRUE(reply.data.isNull()) << c.what;
  }
  // One comparison after all the cases is enough to show that none of them wrote to these columns,
  // though it does not tell which one did.
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
