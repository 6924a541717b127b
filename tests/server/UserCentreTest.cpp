// The signed-in user's own calls straight against the server: the own rating, the profile
// update, the current institution, withdrawing an application and applying to a store,
// each also with ids that are not the caller's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CallClient.h"
#include "ServerHarness.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using Client = CallClient;
using demo::DemoData;
using orvo::platform::value::ByteArray;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

constexpr char kPassword[] = "demo-pass";
constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";
constexpr int64_t kTeacher = DemoData::kTeacherId;
constexpr int64_t kManager = DemoData::kManagerId;

class UserCentreTest : public ::testing::Test {
 protected:
  // The method table and the settings are filled in before start(), and both clients sign in after
  // it. The ASSERTs make a failed sign-in fatal, and GoogleTest then skips the test body, so the
  // tests can rely on two live sessions.
  void SetUp() override {
    harness.methods() = rpc::MethodTable::global();
    harness.settings().loginSalt = "centresalt123";
    harness.settings().demo = true;
    harness.settings().demoPassword = kPassword;
    harness.start();
    ASSERT_TRUE(teacher.login(DemoData::kTeacherMobile, kPassword).data.isRecord());
    ASSERT_TRUE(manager.login(DemoData::kManagerMobile, kPassword).data.isRecord());
  }

  calls::Reply call(Client& c, const std::u16string& method, std::vector<Value> args) {
    return c.call(kUserService, method, std::move(args));
  }

  std::vector<std::string> rows(const std::string& sql, int columns = 1) {
    return harness.rows(sql, columns);
  }
  std::string one(const std::string& sql, int columns = 1) { return harness.one(sql, columns); }
  void execute(const std::string& sql) { harness.execute(sql); }
  // Everything the calls may change, to compare before and after a refused call.
  std::vector<std::string> snapshot() {
    // The column count passed to rows() has to match the SELECT, here ten; a column added to one
    // needs the other changed too. Ordering by id keeps two snapshots of the same data equal line
    // by line.
    auto all = rows(
        "SELECT id, name, sex, birthday, school, course, profile, years, portrait,"
        " default_institution_id FROM users ORDER BY id",
        10);
    for (const auto& r : rows("SELECT * FROM memberships ORDER BY id", 6)) all.push_back(r);
    for (const auto& r : rows("SELECT id, name FROM institutions ORDER BY id", 2)) all.push_back(r);
    return all;
  }

  // The id of the membership of `user` in the institution named `store`.
  int64_t membership(int64_t user, const std::string& store) {
    // one() answers "" when no row matches, and stoll throws on that, so a missing membership ends
    // the test instead of giving a made-up id.
    return std::stoll(
        one("SELECT m.id FROM memberships m JOIN institutions i ON i.id ="
            " m.institution_id WHERE m.user_id = " +
            std::to_string(user) + " AND i.name = '" + store + "'"));
  }
  std::string storeId(const std::string& name) {
    // Answers the id as text, ready for the calls and the SQL, and "" when there is no such store.
    // Several tests use that "" to show that a store is gone or was never made.
    return one("SELECT id FROM institutions WHERE name = '" + name + "'");
  }
  // Uploads a tiny one-coloured PNG as the client's own file and answers the id the server gave
  // it. Which client uploads matters, because a store application is refused when its logo came
  // from another user.
  int64_t uploadLogo(Client& c) {
    const auto png = orvo::platform::image::ImageCodec::encodePng(
                         orvo::platform::image::Bitmap(4, 3, 0xFF336699))
                         .bytes;
    const auto reply =
        c.call(u"orvo.plim.BaseInfo", u"uploadLicense",
               {Value(u".png"), Value(ByteArray::make(png)), Value(u"图标/机构logo")});
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions only work in functions
    // returning void.
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    return static_cast<int64_t>(reply.data.toNumber());
  }
  // The form for a store that does not exist yet. It takes the place of the store id as the first
  // argument of applyManagerOrTeacher, and such a call has four arguments because it carries no
  // role.
  static Value store(const std::string& name, int64_t logo) {
    return Value(Record::make({{u"logo", Value(static_cast<double>(logo))},
                               {u"name", Value(name)},
                               {u"telephone", Value("021-1234")},
                               {u"address", Value("上海市,上海市,黄浦区")},
                               {u"briefAddress", Value("详细地址")},
                               {u"profile", Value("店铺介绍")}}));
  }
  // Applies to an existing store, with role "0" for a teacher and "1" for a manager. The uid goes
  // in twice, as the user and as the teacher record, so a test that wants the two to differ has to
  // spell the arguments out itself.
  calls::Reply apply(Client& c, int64_t uid, const std::string& org, const char* role,
                     bool makeDefault = false) {
    return call(c, u"applyManagerOrTeacher",
                {Value(org), Value(uid), Value(uid), Value(role), Value(makeDefault)});
  }

  // The clients are built from the harness, so it has to be declared before them: members are
  // constructed in this order and destroyed in the reverse one.
  ServerHarness harness;
  Client teacher{harness};
  Client manager{harness};
};

TEST_F(UserCentreTest, TheRatingIsTheCallersOwnWithItsProfileAndCurrentInstitution) {
  const auto own = call(teacher, u"getTeacherInfo", {Value(kTeacher)});
  ASSERT_TRUE(own.data.isRecord()) << own.errorText();
  const Value r = own.data;
  // 4.25 equals (3.5 + 5) / 2, the mean of the two non-zero parts below. With the zero counted in
  // it would be 8.5 / 3, about 2.83.
  EXPECT_EQ(r.get(u"starLevel").toNumber(), 4.25);
  EXPECT_EQ(r.get(u"applicability_starLevel").toNumber(), 3.5);
  EXPECT_EQ(r.get(u"pertinence_starLevel").toNumber(), 5);
  EXPECT_EQ(r.get(u"realization_starLevel").toNumber(), 0);
  EXPECT_EQ(r.get(u"name").toUtf8(), "演示老师");
  EXPECT_EQ(r.get(u"org_name").toUtf8(), "演示培训学校");
  EXPECT_EQ(r.get(u"school").toUtf8(), "演示师范大学");
  EXPECT_EQ(r.get(u"years").toNumber(), 5);
  EXPECT_TRUE(r.get(u"icon").isNull());
  // Asks for the key itself, so a password entry holding null would fail as well.
  EXPECT_FALSE(r.asRecord()->has(u"password"));

  // A user without ratings has zeros.
  const auto unrated = call(manager, u"getTeacherInfo", {Value(kManager)});
  ASSERT_TRUE(unrated.data.isRecord());
  for (const char16_t* key : {u"starLevel", u"pertinence_starLevel", u"applicability_starLevel",
                              u"realization_starLevel"})
    EXPECT_EQ(unrated.data.get(key).toNumber(), 0) << orvo::platform::value::toUtf8(key);

  // The manager is signed in and the id exists, so the refusal comes from the id not being the
  // caller's. It arrives as an error with no data beside it.
  const auto other = call(manager, u"getTeacherInfo", {Value(kTeacher)});
  EXPECT_FALSE(other.error.isNull()) << "another user's rating";
  EXPECT_TRUE(other.data.isNullish());
}

TEST_F(UserCentreTest, AProfileChangeStoresWhatFitsAndAnswersTheProfileOnly) {
  // The values come as a form would send them, with blanks around the school and the years as
  // text. The last four keys are ones that a profile change must not touch.
  const auto reply =
      call(teacher, u"updateUserInfo",
           {Value(kTeacher), Value(Record::make({{u"school", Value(" 新学校 ")},
                                                 {u"years", Value("12")},
                                                 {u"sex", Value(0)},
                                                 {u"birthday", Value("1990-02-28")},
                                                 {u"course", Value("书法")},
                                                 {u"profile", Value("喜欢孩子")},
                                                 {u"portrait", Value("Ab-9_portraitKey")},
                                                 // Not the profile's: left as they are.
                                                 {u"is_manager", Value("1")},
                                                 {u"state", Value("正常")},
                                                 {u"org_id", Value("5")},
                                                 {u"password", Value("0123456789abcdef")}}))});
  ASSERT_TRUE(reply.data.isRecord()) << reply.errorText();
  const auto r = reply.data.asRecord();
  // The blanks around the sent " 新学校 " are gone, both in the answer and in the stored row read
  // further down.
  EXPECT_EQ(r->get(u"school").toUtf8(), "新学校");
  // Sent as the text "12" and answered as the number 12.
  EXPECT_EQ(r->get(u"years").toNumber(), 12);
  EXPECT_EQ(r->get(u"portrait").toUtf8(), "Ab-9_portraitKey");
  EXPECT_EQ(r->get(u"birthday").kind(), orvo::platform::value::Kind::Date);
  for (const char16_t* key :
       {u"id", u"info_id", u"name", u"sex", u"course", u"profile", u"phonenum", u"username"})
    EXPECT_TRUE(r->has(key)) << orvo::platform::value::toUtf8(key);
  // Four of these keys were part of the request, so this also shows that the answer is no echo of
  // what was sent. The other two, org_name and teacher_org_id, belong to the membership and not to
  // the profile.
  for (const char16_t* key :
       {u"org_id", u"org_name", u"is_manager", u"state", u"teacher_org_id", u"password"})
    EXPECT_FALSE(r->has(key)) << orvo::platform::value::toUtf8(key);
  // The SQL writes the teacher's id as a plain 2, which has to stay equal to DemoData::kTeacherId.
  // The birthday is stored in seconds and read back in local time: a local midnight in Shanghai,
  // which the test main sets as the time zone, is 16:00 of the day before in UTC, so without
  // 'localtime' it would show as the 27th.
  EXPECT_EQ(one("SELECT school, years, sex, course, profile, portrait,"
                " date(birthday, 'unixepoch', 'localtime') FROM users WHERE id = 2",
                7),
            "新学校|12|0|书法|喜欢孩子|Ab-9_portraitKey|1990-02-28");
  // The sent is_manager "1" would have made this role manager if the server had taken it over.
  EXPECT_EQ(one("SELECT role, state FROM memberships WHERE user_id = 2 AND institution_id = 1", 2),
            "teacher|正常");

  // The app's own picture and "" both mean no portrait.
  for (const char* none : {"images/register/head.png", ""}) {
    // Set again in each round, because the first round leaves NULL behind and the second would
    // then pass without clearing anything.
    execute("UPDATE users SET portrait = 'someKey' WHERE id = 2");
    const auto cleared = call(teacher, u"updateUserInfo",
                              {Value(kTeacher), Value(Record::make({{u"portrait", Value(none)}}))});
    ASSERT_TRUE(cleared.data.isRecord()) << none;
    EXPECT_TRUE(cleared.data.get(u"portrait").isNull());
    // one() writes an SQL NULL as the text "NULL", which tells it apart from the "" of a query
    // without rows.
    EXPECT_EQ(one("SELECT portrait FROM users WHERE id = 2"), "NULL");
  }
}

TEST_F(UserCentreTest, AValueThatDoesNotFitStoresNothingOfTheChange) {
  // One refused value per case: outside the accepted numbers (sex 2, years 81, -1 and 2.5), not in
  // the calendar or not in the expected form (February 30, slashes, a path as portrait), of the
  // wrong type (a number for birthday, portrait or school), or blank once trimmed.
  struct Case {
    const char16_t* key;
    Value value;
  } cases[] = {
      {u"sex", Value(2)},
      {u"sex", Value("女")},
      {u"birthday", Value("1990-02-30")},
      {u"birthday", Value("1990/02/01")},
      {u"birthday", Value(5)},
      {u"years", Value(81)},
      {u"years", Value(-1)},
      {u"years", Value(2.5)},
      {u"years", Value("十")},
      {u"portrait", Value("../../etc/passwd")},
      {u"portrait", Value(7)},
      {u"course", Value("  ")},
      {u"name", Value("")},
      {u"school", Value(3)},
  };
  // Taken once for all the cases and compared once after them. Nothing is put back in between, so
  // a change stored by one of them still shows at the end.
  const auto before = snapshot();
  // The last case uses the key school twice in one record, so it depends on the second entry, the
  // number 3, being the one that counts.
  for (const Case& c : cases) {
    // A fitting value beside it is not stored either.
    const auto reply = call(
        teacher, u"updateUserInfo",
        {Value(kTeacher), Value(Record::make({{u"school", Value("别的学校")}, {c.key, c.value}}))});
    // A value that does not fit is no error: the call succeeds and answers null. Naming another
    // user's id, as the next test does, is an error instead.
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    EXPECT_TRUE(reply.data.isNull()) << orvo::platform::value::toUtf8(c.key);
  }
  EXPECT_EQ(snapshot(), before);
}

TEST_F(UserCentreTest, CallsNamingAnotherUsersIdsChangeNothing) {
  // A membership of a third user, neither the teacher nor the manager. The ids are looked up
  // before the snapshot because the cases need them ready.
  const int64_t othersPending = membership(
      std::stoll(one("SELECT id FROM users WHERE mobile = '13800000024'")), "演示舞蹈工作室");
  const int64_t managersOwn = membership(kManager, "演示培训学校");
  const auto before = snapshot();
  // There are two ways to be refused. A user id or teacher record that is not the caller's gives
  // an error, and so does the unknown role "2" even with the caller's own ids. A membership that
  // is not the caller's, is already active or does not belong to the named store gives a plain
  // false.
  struct Case {
    const char16_t* method;
    std::vector<Value> args;
    bool error;  // else false
  } cases[] = {
      {u"updateUserInfo", {Value(kManager), Value(Record::make({{u"school", Value("x")}}))}, true},
      {u"setDefaultOrg", {Value(kManager), Value(managersOwn)}, true},
      {u"setDefaultOrg", {Value(kTeacher), Value(managersOwn)}, false},
      {u"managerLeave", {Value(othersPending), Value(storeId("演示舞蹈工作室"))}, false},
      {u"managerLeave",
       {Value(membership(kTeacher, "演示培训学校")), Value(storeId("演示培训学校"))},
       false},  // active
      {u"managerLeave",
       {Value(membership(kTeacher, "演示音乐学堂")), Value(storeId("演示培训学校"))},
       false},  // another institution than the membership's
      // A forged uid, then another user's teacher record.
      {u"applyManagerOrTeacher",
       {Value(storeId("演示科技馆")), Value(kManager), Value(kTeacher), Value("0"), Value(false)},
       true},
      {u"applyManagerOrTeacher",
       {Value(storeId("演示科技馆")), Value(kTeacher), Value(kManager), Value("0"), Value(false)},
       true},
      {u"applyManagerOrTeacher",
       {store("伪造店", 1), Value(kManager), Value(kManager), Value(false)},
       true},
      {u"applyManagerOrTeacher",
       {Value(storeId("演示科技馆")), Value(kTeacher), Value(kTeacher), Value("2"), Value(false)},
       true},
  };
  // Every call goes out on the teacher's session, so the manager's ids in the cases are the
  // foreign ones.
  for (const Case& c : cases) {
    const auto reply = call(teacher, c.method, c.args);
    ASSERT_TRUE(reply.decoded);
    if (c.error) {
      EXPECT_FALSE(reply.error.isNull()) << orvo::platform::value::toUtf8(c.method);
    } else {
      EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
      // The type is checked first, so that a null answer does not pass for false.
      EXPECT_TRUE(reply.data.isBool() && !reply.data.asBool())
          << orvo::platform::value::toUtf8(c.method);
    }
  }
  // The snapshot holds the names of the institutions too, so a store opened by the forged
  // application would show up here.
  EXPECT_EQ(snapshot(), before);

  // Without a session nothing is answered at all.
  Client anonymous(harness);
  EXPECT_FALSE(call(anonymous, u"getTeacherInfo", {Value(kTeacher)}).error.isNull());
}

TEST_F(UserCentreTest, TheDefaultMembershipInAnyStateIsWhatTheNextSignInAnswersFor) {
  // The rounds go from an accepted membership to a pending one and back to the school the demo
  // teacher starts with, so leaving a pending default is covered as well. Inside the loop the name
  // store means the pair's text and hides the fixture's store().
  for (const auto& [store, state] :
       {std::pair{"演示艺术中心", "正常"}, std::pair{"演示音乐学堂", "未审核"},
        std::pair{"演示培训学校", "正常"}}) {
    const int64_t id = membership(kTeacher, store);
    const auto reply = call(teacher, u"setDefaultOrg", {Value(kTeacher), Value(id)});
    ASSERT_TRUE(reply.data.isBool() && reply.data.asBool()) << reply.errorText();
    // A fresh client signs in each time, because the default shows in the answer to the sign-in;
    // the teacher's own session stays as it was.
    Client again(harness);
    const auto user = again.login(DemoData::kTeacherMobile, kPassword);
    EXPECT_EQ(user.data.get(u"org_name").toUtf8(), store);
    EXPECT_EQ(user.data.get(u"state").toUtf8(), state);
    // teacher_org_id is the id of the membership, not of the institution, and so the same id that
    // setDefaultOrg took.
    EXPECT_EQ(user.data.get(u"teacher_org_id").toNumber(), static_cast<double>(id));
  }
}

TEST_F(UserCentreTest, WithdrawingTakesOnlyAPendingApplicationAndTheStoreItOpenedAlone) {
  // A teacher's pending application.
  const int64_t music = membership(kTeacher, "演示音乐学堂");
  // The first argument is the membership and the second its institution. The two have to belong
  // together, or the answer is false.
  auto left = call(teacher, u"managerLeave", {Value(music), Value(storeId("演示音乐学堂"))});
  EXPECT_TRUE(left.data.isBool() && left.data.asBool()) << left.errorText();
  // The row is deleted, not just marked as withdrawn.
  EXPECT_EQ(one("SELECT count(*) FROM memberships WHERE id = " + std::to_string(music)), "0");
  EXPECT_NE(storeId("演示音乐学堂"), "") << "a store its application did not open stays";
  left = call(teacher, u"managerLeave", {Value(music), Value(storeId("演示音乐学堂"))});
  EXPECT_FALSE(left.data.asBool()) << "gone already";

  // A manager application for a new store takes the store along; one for a store that was
  // there before leaves it.
  const int64_t logo = uploadLogo(manager);
  // The manager gets two pending applications, one that opens a store and one for a store already
  // in the demo data. Both are withdrawn by the same loop, so only the way they began can explain
  // the different outcome for the stores.
  const auto opened =
      call(manager, u"applyManagerOrTeacher",
           {store("新开的店", logo), Value(kManager), Value(kManager), Value(false)});
  ASSERT_TRUE(opened.data.isRecord()) << opened.errorText() << opened.data.toUtf8();
  const auto taken = apply(manager, kManager, storeId("演示新开分店"), "1");
  ASSERT_TRUE(taken.data.isRecord()) << taken.data.toUtf8();
  for (const auto& reply : {opened, taken})
    EXPECT_TRUE(call(manager, u"managerLeave", {reply.data.get(u"id"), reply.data.get(u"org_id")})
                    .data.asBool());
  EXPECT_EQ(storeId("新开的店"), "");
  EXPECT_NE(storeId("演示新开分店"), "");

  // A store someone else has joined meanwhile stays with them.
  const auto again =
      call(manager, u"applyManagerOrTeacher",
           {store("新开的店", logo), Value(kManager), Value(kManager), Value(false)});
  ASSERT_TRUE(again.data.isRecord());
  const std::string id = again.data.get(u"org_id").toUtf8();
  // The teacher's row goes straight into the table, past the checks an application has to pass. It
  // leaves founded at the column's default, since this member did not open the store.
  execute("INSERT INTO memberships (user_id, institution_id, role, state) VALUES (2, " + id +
          ", 'teacher', '未审核')");
  EXPECT_TRUE(call(manager, u"managerLeave", {again.data.get(u"id"), Value(id)}).data.asBool());
  // Compares with the id from the second application and not just with "", because the same name
  // was used before by the store that went away.
  EXPECT_EQ(storeId("新开的店"), id);
}

TEST_F(UserCentreTest, ApplicationsNeedTheRightStoreAndAnswerTheNewMembership) {
  // 演示科技馆 has a manager and the teacher is not in it yet, which is what a teacher application
  // needs.
  const auto joined = apply(teacher, kTeacher, storeId("演示科技馆"), "0");
  ASSERT_TRUE(joined.data.isRecord()) << joined.errorText() << joined.data.toUtf8();
  const auto r = joined.data.asRecord();
  EXPECT_EQ(r->get(u"org_id").toUtf8(), storeId("演示科技馆"));
  // org_id has to come back as a string; a number of the same value would not do.
  EXPECT_TRUE(r->get(u"org_id").isString());
  EXPECT_EQ(r->get(u"org_name").toUtf8(), "演示科技馆");
  EXPECT_EQ(r->get(u"manager").toUtf8(), "科技馆店长");
  EXPECT_EQ(r->get(u"is_manager").toUtf8(), "0");
  EXPECT_EQ(r->get(u"state").toUtf8(), "未审核");
  EXPECT_TRUE(r->has(u"org_logo"));
  EXPECT_EQ(r->get(u"id").toNumber(), static_cast<double>(membership(kTeacher, "演示科技馆")));

  // A refused application is no error either: its data is the message for the user in place of a
  // record. The first case relies on the application made above. The dance studio is refused for
  // both roles, as having a manager for "1" and as having none yet for "0", so the two checks do
  // not count managers in the same way.
  struct Case {
    const char* store;
    const char* role;
    const char* refusal;
  } cases[] = {
      {"演示科技馆", "0", "您已申请过该机构！"},
      {"演示艺术中心", "0", "您已是该机构成员！"},
      {"演示新开分店", "0", "该机构还没有店长，暂不能加入！"},
      {"演示舞蹈工作室", "1", "该机构已有店长！"},
      {"演示舞蹈工作室", "0", "该机构还没有店长，暂不能加入！"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(apply(teacher, kTeacher, storeId(c.store), c.role).data.toUtf8(), c.refusal)
        << c.store;
  EXPECT_EQ(apply(teacher, kTeacher, "999", "0").data.toUtf8(), "该机构不存在！");

  // A rejected membership becomes the new application, current when asked.
  execute("UPDATE memberships SET state = '审核不通过' WHERE user_id = 2 AND institution_id = 1");
  // Institution 1 is 演示培训学校. The rejected state set above is what lets the application through,
  // since an accepted member is refused, as the second case shows.
  const auto reapplied = apply(teacher, kTeacher, "1", "0", true);
  ASSERT_TRUE(reapplied.data.isRecord()) << reapplied.data.toUtf8();
  EXPECT_EQ(reapplied.data.get(u"id").toNumber(),
            static_cast<double>(membership(kTeacher, "演示培训学校")));
  EXPECT_EQ(reapplied.data.get(u"state").toUtf8(), "未审核");
  ASSERT_TRUE(call(teacher, u"setDefaultOrg",
                   {Value(kTeacher), Value(membership(kTeacher, "演示艺术中心"))})
                  .data.asBool());
  // The manager already has an accepted store, so only the true passed here can make the new
  // branch the one that the next sign-in answers for.
  const auto current = apply(manager, kManager, storeId("演示新开分店"), "1", true);
  ASSERT_TRUE(current.data.isRecord());
  Client again(harness);
  EXPECT_EQ(again.login(DemoData::kManagerMobile, kPassword).data.get(u"org_name").toUtf8(),
            "演示新开分店");
}

TEST_F(UserCentreTest, ANewStoreApplicationTakesAFreeNameAndTheApplicantsOwnLogo) {
  // Two valid uploads that differ only in their owner, so the refusal of the teacher's logo below
  // cannot come from a missing file.
  const int64_t teachersLogo = uploadLogo(teacher);
  const int64_t managersLogo = uploadLogo(manager);
  const auto withStore = [&](const Value& form) {
    return call(manager, u"applyManagerOrTeacher",
                {form, Value(kManager), Value(kManager), Value(false)});
  };
  EXPECT_EQ(withStore(store("演示科技馆", managersLogo)).data.toUtf8(), "演示科技馆机构已注册！");
  EXPECT_EQ(withStore(store("我的店", teachersLogo)).data.toUtf8(), "请上传店铺logo!");
  EXPECT_EQ(withStore(store(" ", managersLogo)).data.toUtf8(), "请填写店名！");
  // The form with the foreign logo had a free name, so this shows that the refusal came before any
  // store was written.
  EXPECT_EQ(storeId("我的店"), "");

  const auto opened = withStore(store("我的店", managersLogo));
  ASSERT_TRUE(opened.data.isRecord()) << opened.data.toUtf8();
  EXPECT_EQ(opened.data.get(u"is_manager").toUtf8(), "1");
  EXPECT_EQ(opened.data.get(u"state").toUtf8(), "未审核");
  EXPECT_EQ(opened.data.get(u"org_logo").toNumber(), static_cast<double>(managersLogo));
  // The applicant is still pending, so the store has no manager to name; 演示科技馆 answered its
  // manager's name in the test before.
  EXPECT_TRUE(opened.data.get(u"manager").isNull());
  // founded is 1 on the application that opened its store.
  EXPECT_EQ(one("SELECT role, state, founded FROM memberships WHERE id = " +
                    opened.data.get(u"id").toUtf8(),
                3),
            "manager|未审核|1");
  // The name is taken as soon as the store is opened, even while its application is pending and
  // even for the same applicant.
  EXPECT_EQ(withStore(store("我的店", managersLogo)).data.toUtf8(), "我的店机构已注册！");
}

}  // namespace
