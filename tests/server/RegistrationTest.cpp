// Registration and password reset by SMS code, straight against the server's calls: the
// codes, the proof cookie, the two registration roads, the reset, the institution search and
// update, and the operator's approval of a manager.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "CallClient.h"
#include "ServerHarness.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodec.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/account/CodeProofs.h"
#include "server/account/ManagerApproval.h"
#include "server/account/VerificationCodes.h"
#include "server/db/Database.h"
#include "server/db/DatabaseError.h"
#include "server/db/Migrator.h"
#include "server/db/Schema.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"

using namespace orvo::server;
using account::AccountService;
using demo::DemoData;
using orvo::platform::value::ByteArray;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

constexpr char kSalt[] = "testsalt42abc";
// The password with which the demo teacher, manager and newcomer sign in throughout these tests.
// SetUp hands it to the server's settings, so settings and sign-ins stay in step through this one
// constant.
constexpr char kPassword[] = "demo-pass";
// A well-formed number without an account in the demo data: the registration road accepts it and
// the reset road refuses it as unregistered. Several SQL checks below spell the same digits out as
// a literal, so a change here must be made there too.
constexpr char kNewMobile[] = "13900000001";
constexpr char16_t kUserService[] = u"orvo.teacher.user.UserService";
constexpr char16_t kValidateCode[] = u"orvo.plim.code.ValidateCode";

// A 4 by 3 picture of one colour, encoded anew at each call. The download check compares the
// served bytes with a second call's result, so it counts on equal input giving equal bytes.
std::vector<uint8_t> png() {
  orvo::platform::image::Bitmap b(4, 3, 0xFF336699);
  return orvo::platform::image::ImageCodec::encodePng(b).bytes;
}

using Client = CallClient;

// What a reply's data says as text ("" for null).
std::string text(const calls::Reply& r) {
  // The calls that answer with text report a refusal as ordinary data and success as null, so ""
  // means success here. A reply carrying an error fails the expectation; tests that expect an
  // error read errorText() instead.
  EXPECT_TRUE(r.decoded);
  EXPECT_TRUE(r.error.isNull()) << r.errorText();
  return r.data.isNullish() ? "" : r.data.toUtf8();
}

// Tests share no state through this fixture, since gtest builds a new object, and with it a new
// harness, for each TEST_F. Within one test, several clients stand for several devices: each has
// its own cookies, while all of them talk to the same server and database.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The methods and settings are put in place before start(). The test bodies depend on the demo
    // accounts and institutions, which is why demo mode is switched on here.
    harness.methods() = rpc::MethodTable::global();
    harness.settings().loginSalt = kSalt;
    harness.settings().demo = true;
    harness.settings().demoPassword = kPassword;
    harness.start();
  }

  db::Database& db() { return harness.server().database(); }

  // Gives the first column of the first row, or 0 if the query yields no row. It therefore also
  // serves to fetch a single id, as the manager search test does.
  int64_t count(const std::string& sql) {
    int64_t n = 0;
    db().transaction([&](db::Connection& c) {
      auto q = c.prepare(sql);
      if (q.step()) n = q.int64(0);
    });
    return n;
  }
  // Takes several statements separated by semicolons in one string; age() relies on that to shift
  // both tables in one transaction.
  void execute(const std::string& sql) {
    db().transaction([&](db::Connection& c) { c.execute(sql); });
  }
  // Moves every code and proof `seconds` into the past.
  void age(int seconds) {
    const std::string s = std::to_string(seconds);
    // Time is simulated by moving stored times back, not by waiting. A code's send and expiry
    // times move together, so its lifetime stays the same length. Every row is shifted, whichever
    // client it belongs to: two prove() calls in a row leave the first client's proof 122 seconds
    // older.
    execute("UPDATE verification_codes SET sent_at = sent_at - " + s +
            ", expires_at = expires_at - " + s +
            "; UPDATE code_proofs SET expires_at ="
            " expires_at - " +
            s);
  }

  std::vector<std::string> outbox() {
    // The file is read afresh on each call. If it does not exist yet, the stream fails at once and
    // the list is empty, which is how a test sees that no message has gone out.
    std::ifstream in(harness.dataFolder() / "sms-outbox.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The code of the last message to `mobile`.
  std::string lastCode(const std::string& mobile) {
    // A line holds date, time, number and code, separated by blanks. Later lines overwrite the
    // result of earlier ones, so the newest message to the number wins; with no message to it the
    // result is "".
    std::string code;
    for (const auto& line : outbox()) {
      std::istringstream words(line);
      std::string day, time, to, sent;
      words >> day >> time >> to >> sent;
      if (to == mobile) code = sent;
    }
    return code;
  }

  // The flag picks the road: true asks for a registration code and needs a number without an
  // account, false asks for a reset code and needs a number that has one.
  calls::Reply sendCode(Client& c, const std::string& mobile, bool registering) {
    return c.call(kValidateCode, u"sendCode", {Value(mobile), Value(registering)});
  }
  // The answer is a boolean. On success the reply also sets the proof cookie, which the client
  // keeps and sends with its later calls.
  calls::Reply testCode(Client& c, const std::string& mobile, const std::string& code) {
    return c.call(kValidateCode, u"testCode", {Value(mobile), Value(code)});
  }
  // A code sent and tested: the client holds the proof for the number.
  void prove(Client& c, const std::string& mobile, bool registering) {
    // A failing ASSERT leaves this helper but not the test that called it, so the test runs on
    // without a proof and reports further failures. The first one reported is the cause.
    ASSERT_EQ(text(sendCode(c, mobile, registering)), "");
    ASSERT_TRUE(testCode(c, mobile, lastCode(mobile)).data.toBoolean());
    age(61);  // the next send to the number is not held back
  }

  static Value demoSchool() {
    // The id is text, as the institution search delivers it, and the name has to belong to that
    // id: a known id with another name is refused.
    return Value(Record::make({{u"id", Value("1")}, {u"name", Value("演示培训学校")}}));
  }
  // The register call's arguments: a teacher of the demo school unless changed.
  static std::vector<Value> registration(const std::string& mobile, Value org = demoSchool(),
                                         int isManager = 0, bool testPhone = true) {
    // The order is the call's own, and the refusal table replaces values by index: 1 is the
    // password digest, 2 the name, 3 the sex, 4 the birthday, 6 the years of work, 7 the manager
    // flag, 8 the institution and 9 the course. The last value chooses the road: true registers
    // under a proof, false completes the account of the current session.
    return {Value(mobile),
            Value(AccountService::md5Hex("new-pass")),
            Value("新老师"),
            Value(1),
            Value("1990-05-20"),
            Value("师范大学"),
            Value(3),
            Value(isManager),
            org,
            Value("美术"),
            Value("自我介绍"),
            Value(testPhone)};
  }
  calls::Reply registerWith(Client& c, std::vector<Value> args) {
    return c.call(kUserService, u"register", std::move(args));
  }
  // Uploads under whatever cookies the client holds, a registration proof or a session. That
  // decides whose file it becomes, and a store accepts just a logo belonging to the client that
  // names it.
  int64_t uploadLogo(Client& c) {
    const auto reply =
        c.call(u"orvo.plim.BaseInfo", u"uploadLicense",
               {Value(u".png"), Value(ByteArray::make(png())), Value(u"图标/机构logo")});
    EXPECT_TRUE(reply.error.isNull()) << reply.errorText();
    return static_cast<int64_t>(reply.data.toNumber());
  }
  Value newStore(const std::string& name, int64_t logo) {
    // Describes a store that is not in the database yet: its id is its own name, where stored
    // institutions have a number. A logo of 0 stands for none uploaded and is refused at
    // registration.
    return Value(Record::make({{u"logo", Value(static_cast<double>(logo))},
                               {u"name", Value(name)},
                               {u"telephone", Value("021-1234")},
                               {u"address", Value("上海市黄浦区")},
                               {u"briefAddress", Value("详细地址")},
                               {u"profile", Value("店铺介绍")},
                               {u"id", Value(name)}}));
  }

  ServerHarness harness;
};

TEST_F(RegistrationTest, CodesGoToTheOutboxOnlyForNumbersTheRoadTakesAndAtMostOncePerMinute) {
  Client app(harness);
  // Four of the malformed numbers have the right length of 11 characters, so a length check alone
  // would let them pass: a wrong first digit, a letter at the end, a leading blank and a country
  // prefix. The last two rows are well formed and fail on whether an account exists.
  const struct {
    const char* mobile;
    bool registering;
    const char* refusal;
  } refused[] = {
      {"1390000000", true, "请输入正确的手机号！"},
      {"139000000012", true, "请输入正确的手机号！"},
      {"23900000001", true, "请输入正确的手机号！"},
      {"1390000000a", true, "请输入正确的手机号！"},
      {" 3900000001", true, "请输入正确的手机号！"},
      {"+8613900000", true, "请输入正确的手机号！"},
      {DemoData::kTeacherMobile, true, "该手机号已注册！"},
      {kNewMobile, false, "该手机号未注册！"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(text(sendCode(app, c.mobile, c.registering)), c.refusal) << c.mobile;
  // The refused requests leave neither a message nor a row, so they cannot start the one-minute
  // wait for a number.
  EXPECT_TRUE(outbox().empty());
  EXPECT_EQ(count("SELECT count(*) FROM verification_codes"), 0);

  EXPECT_EQ(text(sendCode(app, kNewMobile, true)), "");
  ASSERT_EQ(outbox().size(), 1u);
  const std::string code = lastCode(kNewMobile);
  // The code is handled as text because leading zeros count: "004217" has six digits, the number
  // 4217 has four.
  EXPECT_EQ(code.size(), 6u);
  EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

  // Within the minute nothing more goes to that number, whatever the road; another number
  // is not held back.
  Client other(harness);
  // A different client asks here, so the wait belongs to the number and not to the client. The
  // next line shows the reverse: the client that has just sent a code may send one to another
  // number.
  EXPECT_EQ(text(sendCode(other, kNewMobile, true)), "验证码已发送，请稍后再试！");
  EXPECT_EQ(text(sendCode(app, DemoData::kTeacherMobile, false)), "");
  EXPECT_EQ(outbox().size(), 2u);
  age(61);
  EXPECT_EQ(text(sendCode(app, kNewMobile, true)), "");
  EXPECT_EQ(outbox().size(), 3u);

  // The database keeps digests only, and the log never names a code.
  EXPECT_EQ(count("SELECT count(*) FROM verification_codes WHERE code_digest = '" + code + "'"), 0);
  for (const auto& line : harness.logLines()) {
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    EXPECT_EQ(line.find(kNewMobile), std::string::npos) << line;
  }
}

TEST_F(RegistrationTest, OnlyTheLatestCodeProvesAndOnlyOnceWithinItsTimeAndTries) {
  Client app(harness);
  ASSERT_EQ(text(sendCode(app, kNewMobile, true)), "");
  const std::string first = lastCode(kNewMobile);
  // Without this shift the second send would fall within the minute and be refused, and there
  // would be no newer code to replace the first.
  age(61);
  ASSERT_EQ(text(sendCode(app, kNewMobile, true)), "");
  const std::string latest = lastCode(kNewMobile);
  // Two codes drawn one after the other may happen to be equal. The first would then be the right
  // one, so the check is skipped in that case.
  if (first != latest) {
    EXPECT_FALSE(testCode(app, kNewMobile, first).data.toBoolean()) << "an earlier code";
  }
  // The code is right but was sent to another number, so a code counts just for the number it went
  // to.
  EXPECT_FALSE(testCode(app, DemoData::kTeacherMobile, latest).data.toBoolean());
  EXPECT_TRUE(app.cookies.empty()) << "a wrong code proves nothing";

  ASSERT_TRUE(testCode(app, kNewMobile, latest).data.toBoolean());
  ASSERT_EQ(app.setCookies.size(), 1u);
  const std::string& cookie = app.setCookies.front();
  // rfind with position 0 looks at the start of the text alone, which makes this a prefix test.
  // The Max-Age checked below is thirty minutes in seconds.
  EXPECT_EQ(cookie.rfind("tavelo_proof=", 0), 0u) << cookie;
  for (const char* attribute : {"; Path=/", "; HttpOnly", "; SameSite=Strict", "; Max-Age=1800"})
    EXPECT_NE(cookie.find(attribute), std::string::npos) << attribute;
  // Looks the raw token up in the digest column. A match would mean that reading the table is
  // enough to rebuild a working cookie.
  EXPECT_EQ(count("SELECT count(*) FROM code_proofs WHERE token_digest = '" +
                  app.cookies["tavelo_proof"] + "'"),
            0)
      << "the table keeps a digest of the token";
  EXPECT_FALSE(testCode(app, kNewMobile, latest).data.toBoolean()) << "a code proves once";

  // Five wrong tries void a code: the right one is refused after them.
  age(61);
  ASSERT_EQ(text(sendCode(app, kNewMobile, true)), "");
  const std::string tried = lastCode(kNewMobile);
  // Guarantees a wrong code whatever was drawn: if the code is "000000" the tries use "111111",
  // otherwise "000000".
  const std::string wrong = tried == "000000" ? "111111" : "000000";
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(testCode(app, kNewMobile, wrong).data.toBoolean());
  EXPECT_FALSE(testCode(app, kNewMobile, tried).data.toBoolean());

  // A code older than ten minutes is refused.
  age(61);
  ASSERT_EQ(text(sendCode(app, kNewMobile, true)), "");
  // Ten minutes are 600 seconds, so this puts the code one second past its end. The outbox file is
  // not aged, and lastCode() still finds the code there.
  age(601);
  EXPECT_FALSE(testCode(app, kNewMobile, lastCode(kNewMobile)).data.toBoolean());
}

TEST_F(RegistrationTest, ANewTeacherRegistersUnderTheProofOfItsOwnNumberOnly) {
  Client app(harness);
  Client stranger(harness);
  const int64_t users = count("SELECT count(*) FROM users");

  // No proof, a proof of the reset road, a proof of another number, another client.
  EXPECT_EQ(text(registerWith(app, registration(kNewMobile))), "验证码已失效，请重新获取！");
  Client resetter(harness);
  // The proof is for the very number that is registered next, so the road is the one thing wrong
  // with it. The two cases after it vary the number and the client in the same way.
  prove(resetter, DemoData::kTeacherMobile, false);
  EXPECT_EQ(text(registerWith(resetter, registration(DemoData::kTeacherMobile))),
            "验证码已失效，请重新获取！");
  Client elsewhere(harness);
  prove(elsewhere, "13900000002", true);
  EXPECT_EQ(text(registerWith(elsewhere, registration(kNewMobile))), "验证码已失效，请重新获取！");
  prove(app, kNewMobile, true);
  EXPECT_EQ(text(registerWith(stranger, registration(kNewMobile))), "验证码已失效，请重新获取！");
  EXPECT_EQ(count("SELECT count(*) FROM users"), users);

  // A copy taken while the proof is still good, because the successful registration clears the
  // cookie from the client. The replay below needs the old value.
  const auto spent = app.cookies;
  ASSERT_EQ(text(registerWith(app, registration(kNewMobile))), "");
  EXPECT_FALSE(app.cookies.count("tavelo_proof")) << "the spent proof's cookie is cleared";
  EXPECT_EQ(count("SELECT count(*) FROM users"), users + 1);
  // The expected values are those that registration() sends: sex 1, 3 years of work and
  // institution 1. An info_id equal to the row's own id marks an account that has its teacher
  // record.
  EXPECT_EQ(count("SELECT count(*) FROM users WHERE mobile = '13900000001' AND info_id = id"
                  " AND default_institution_id = 1 AND sex = 1 AND years = 3"),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM memberships m JOIN users u ON u.id = m.user_id"
                  " WHERE u.mobile = '13900000001' AND m.institution_id = 1"
                  " AND m.role = 'teacher' AND m.state = '未审核'"),
            1);
  EXPECT_TRUE(app.cookies.count("tavelo_session") == 0) << "registration signs nobody in";

  // The account signs in with its password and waits for the manager.
  Client phone(harness);
  const auto signedIn = phone.login(kNewMobile, "new-pass");
  ASSERT_TRUE(signedIn.data.isRecord()) << signedIn.errorText();
  EXPECT_EQ(signedIn.data.get(u"state").toUtf8(), "未审核");
  EXPECT_EQ(signedIn.data.get(u"org_name").toUtf8(), "演示培训学校");

  // The spent proof, replayed, and an expired one prove nothing.
  Client replay(harness);
  // The replay comes before the clock is moved past the proof lifetime. Its refusal is thus due to
  // the proof being spent, not to its age.
  replay.cookies = spent;
  EXPECT_EQ(text(registerWith(replay, registration(kNewMobile))), "验证码已失效，请重新获取！");
  Client late(harness);
  prove(late, "13900000003", true);
  // prove() has already taken 61 seconds off, so the proof ends up well past its lifetime. One
  // second beyond kLifetime would be enough by itself.
  age(static_cast<int>(account::CodeProofs::kLifetime) + 1);
  EXPECT_EQ(text(registerWith(late, registration("13900000003"))), "验证码已失效，请重新获取！");
  EXPECT_EQ(count("SELECT count(*) FROM users"), users + 1);
}

TEST_F(RegistrationTest, ARegistrationThatDoesNotFitIsRefusedAndStoresNothing) {
  Client app(harness);
  prove(app, kNewMobile, true);
  Client other(harness);
  prove(other, "13900000002", true);
  const int64_t othersLogo = uploadLogo(other);
  const int64_t logo = uploadLogo(app);
  ASSERT_GT(logo, 0);
  // Takes the arguments by value, so each row changes its own copy and base stays valid for the
  // final registration.
  const auto with = [](std::vector<Value> args, size_t at, Value v) {
    args[at] = std::move(v);
    return args;
  };
  const auto base = registration(kNewMobile);
  // The demo store that has no manager. It suits an applying manager, while a teacher is refused
  // because nobody there could approve the application.
  const Value open = Value(Record::make({{u"id", Value("2")}, {u"name", Value("演示新开分店")}}));
  // Each row departs from valid arguments just far enough to meet one refusal. The upper-case
  // digest puts "A" before 32 hex digits and cuts the 33 characters back to 32, so only the case
  // is wrong. The forged manager_id changes nothing, as the refusal is the same as without it. The
  // name in spaces is refused under its trimmed form, so trimming comes before the comparison.
  const struct {
    const char* what;
    std::vector<Value> args;
    std::string refusal;
  } cases[] = {
      {"a digest that is no digest", with(base, 1, Value("secret")), "密码格式不正确！"},
      {"an upper-case digest",
       with(base, 1, Value(AccountService::md5Hex("x").insert(0, "A").substr(0, 32))),
       "密码格式不正确！"},
      {"no name", with(base, 2, Value("  ")), "请填写姓名！"},
      {"no course", with(base, 9, Value("")), "请填写擅长课程！"},
      {"sex 2", with(base, 3, Value(2)), "请选择性别！"},
      {"the 30th of February", with(base, 4, Value("1990-02-30")), "生日格式不正确！"},
      {"a day without its zeros", with(base, 4, Value("1990-2-3")), "生日格式不正确！"},
      {"81 years", with(base, 6, Value(81)), "从业年限应在0到80年之间！"},
      {"negative years", with(base, 6, Value(-1)), "从业年限应在0到80年之间！"},
      {"role 2", with(base, 7, Value(2)), "请选择角色！"},
      {"a teacher for a store without manager", registration(kNewMobile, open),
       "该机构还没有店长，暂不能加入！"},
      {"a forged manager",
       registration(kNewMobile, Value(Record::make({{u"id", Value("2")},
                                                    {u"name", Value("演示新开分店")},
                                                    {u"manager_id", Value(1)}}))),
       "该机构还没有店长，暂不能加入！"},
      {"a manager for a store with manager", registration(kNewMobile, demoSchool(), 1),
       "该机构已有店长！"},
      {"an unknown id",
       registration(kNewMobile,
                    Value(Record::make({{u"id", Value("99")}, {u"name", Value("无名")}}))),
       "请选择所在机构！"},
      {"an id with another name",
       registration(kNewMobile,
                    Value(Record::make({{u"id", Value("1")}, {u"name", Value("别的")}}))),
       "请选择所在机构！"},
      {"a new store for a teacher", registration(kNewMobile, newStore("新店", logo)),
       "请选择所在机构！"},
      {"a new store without logo", registration(kNewMobile, newStore("新店", 0), 1),
       "请上传店铺logo!"},
      {"another client's logo", registration(kNewMobile, newStore("新店", othersLogo), 1),
       "请上传店铺logo!"},
      {"a taken name", registration(kNewMobile, newStore("演示培训学校", logo), 1),
       "演示培训学校机构已注册！"},
      {"a taken name in spaces", registration(kNewMobile, newStore(" 演示新开分店 ", logo), 1),
       "演示新开分店机构已注册！"},
  };
  const int64_t users = count("SELECT count(*) FROM users");
  const int64_t institutions = count("SELECT count(*) FROM institutions");
  const int64_t memberships = count("SELECT count(*) FROM memberships");
  // All rows run under one proof, so a refusal must not spend it; otherwise the next row would get
  // the message about an expired code instead of its own. The unchanged counts afterwards show
  // that no partial registration was stored.
  for (const auto& c : cases) {
    EXPECT_EQ(text(registerWith(app, c.args)), c.refusal) << c.what;
    EXPECT_TRUE(app.cookies.count("tavelo_proof")) << c.what << ": the proof is still good";
  }
  EXPECT_EQ(count("SELECT count(*) FROM users"), users);
  EXPECT_EQ(count("SELECT count(*) FROM institutions"), institutions);
  EXPECT_EQ(count("SELECT count(*) FROM memberships"), memberships);

  // Arguments of the wrong kinds are a malformed call.
  EXPECT_NE(registerWith(app, with(base, 8, Value("1"))).errorText(), "");
  EXPECT_EQ(text(registerWith(app, base)), "") << "the proof registers once all fits";
}

TEST_F(RegistrationTest, ANewManagerOpensAStoreWithTheLogoUploadedUnderTheProof) {
  Client app(harness);
  // Without a session or proof nothing is uploaded.
  const auto refused = app.call(u"orvo.plim.BaseInfo", u"uploadLicense",
                                {Value(u".png"), Value(ByteArray::make(png())), Value()});
  EXPECT_EQ(refused.errorText(), "请先登录");
  prove(app, kNewMobile, true);
  const int64_t logo = uploadLogo(app);
  ASSERT_GT(logo, 0);
  // Before registration there is no user to own the file, so the row points to the proof instead.
  // Registering moves the ownership to the new account, which is checked further down.
  EXPECT_EQ(
      count("SELECT count(*) FROM files WHERE owner_user_id IS NULL AND proof_id IS NOT NULL"), 1);
  // The logo tile shows the picture before any sign-in: the proof downloads it.
  const auto picture = harness.api().Get(
      "/download?uid=0.5&loginuid=null&auid=" + std::to_string(logo),
      httplib::Headers{{"Cookie", "tavelo_proof=" + app.cookies["tavelo_proof"]}});
  // The result is empty if the request itself failed, so this has to hold before the status and
  // body are read.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  const auto sent = png();
  EXPECT_EQ(picture->body, std::string(sent.begin(), sent.end()));
  // Starts at 1 because the logo above was the first upload: four more make five, and the next one
  // is over the limit.
  for (int i = 1; i < 5; ++i) EXPECT_GT(uploadLogo(app), 0);
  const auto sixth = app.call(u"orvo.plim.BaseInfo", u"uploadLicense",
                              {Value(u".png"), Value(ByteArray::make(png())), Value()});
  EXPECT_NE(sixth.errorText(), "") << "five uploads per proof";
  // A reset proof uploads nothing.
  Client resetter(harness);
  prove(resetter, DemoData::kTeacherMobile, false);
  EXPECT_EQ(resetter
                .call(u"orvo.plim.BaseInfo", u"uploadLicense",
                      {Value(u".png"), Value(ByteArray::make(png())), Value()})
                .errorText(),
            "请先登录");

  // The name is sent with blanks around it and looked up without them below, so it is stored
  // trimmed.
  ASSERT_EQ(text(registerWith(app, registration(kNewMobile, newStore(" 阳光画室 ", logo), 1))), "");
  EXPECT_EQ(count("SELECT count(*) FROM institutions WHERE name = '阳光画室' AND address ="
                  " '上海市黄浦区' AND logo = " +
                  std::to_string(logo)),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM memberships m JOIN users u ON u.id = m.user_id"
                  " JOIN institutions i ON i.id = m.institution_id WHERE u.mobile = '13900000001'"
                  " AND i.name = '阳光画室' AND m.role = 'manager' AND m.state = '未审核'"
                  " AND m.founded = 1"),
            1)
      << "the application that opened the store";
  // All five uploads change hands, not just the one that became the logo.
  EXPECT_EQ(count("SELECT count(*) FROM files f JOIN users u ON u.id = f.owner_user_id"
                  " WHERE u.mobile = '13900000001'"),
            5)
      << "the new account owns what its proof uploaded";

  Client phone(harness);
  auto signedIn = phone.login(kNewMobile, "new-pass");
  ASSERT_TRUE(signedIn.data.isRecord());
  EXPECT_EQ(signedIn.data.get(u"is_manager").toUtf8(), "1");
  EXPECT_EQ(signedIn.data.get(u"state").toUtf8(), "未审核");

  // The operator approves; a second approval finds nothing pending.
  account::ManagerApproval::Outcome outcome;
  // The outcome is declared outside because the lambda has to hand it out of the transaction. The
  // first approval uses up the pending application, so the same call a second time has nothing to
  // approve.
  db().transaction(
      [&](db::Connection& c) { outcome = account::ManagerApproval::approve(c, kNewMobile); });
  EXPECT_TRUE(outcome.approved) << outcome.message;
  db().transaction(
      [&](db::Connection& c) { outcome = account::ManagerApproval::approve(c, kNewMobile); });
  EXPECT_FALSE(outcome.approved);
  // The earlier record is a snapshot from that sign-in, so the new state and institution name show
  // up after signing in again.
  signedIn = phone.login(kNewMobile, "new-pass");
  EXPECT_EQ(signedIn.data.get(u"state").toUtf8(), "正常");
  EXPECT_EQ(signedIn.data.get(u"org_name").toUtf8(), "阳光画室");
}

TEST_F(RegistrationTest, AManagerApplicationTakesAStoreWithoutManagerOutOfTheManagersSearch) {
  const auto search = [this](Client& c, std::vector<Value> args) {
    const auto reply = c.call(kUserService, u"queryDepartmentByName", std::move(args));
    std::vector<std::string> names;
    // A reply without a collection gives an empty list, just as a search without hits does.
    if (const auto items = rpc::ArrayCollection::itemsOf(reply.data))
      for (const Value& item : items->items) names.push_back(item.get(u"name").toUtf8());
    return names;
  };
  using Names = std::vector<std::string>;
  Client app(harness);
  // The order of the names is compared as well. "%" and "_" are wildcards in an SQL LIKE pattern
  // and have to be taken literally: as wildcards, "%" would return all four stores with a manager
  // and "_" the one without.
  const struct {
    const char* filter;
    bool hasManager;
    Names names;
  } cases[] = {
      {"", true, {"演示培训学校", "演示艺术中心", "演示音乐学堂", "演示科技馆"}},
      {"", false, {"演示新开分店"}},
      {"培训", true, {"演示培训学校"}},
      {"培训", false, {}},
      {"%", true, {}},
      {"_", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(search(app, {Value(c.filter), Value(c.hasManager)}), c.names) << c.filter;
  const auto record = app.call(kUserService, u"queryDepartmentByName", {Value(""), Value(true)});
  const Value school = rpc::ArrayCollection::itemsOf(record.data)->at(0);
  EXPECT_EQ(school.get(u"id").toUtf8(), "1");
  // The type matters as well as the value, since a registration sends this id back as text. The
  // manager's id, by contrast, is read as a number.
  EXPECT_TRUE(school.get(u"id").isString());
  EXPECT_EQ(school.get(u"manager_id").toNumber(), DemoData::kManagerId);
  EXPECT_FALSE(school.asRecord()->has(u"apply_manager_id"));
  EXPECT_EQ(app.call(kUserService, u"queryDepartmentByName", {Value("")}).errorText(), "请先登录")
      << "every institution only for a signed-in user";

  prove(app, kNewMobile, true);
  const Value open = Value(Record::make({{u"id", Value("2")}, {u"name", Value("演示新开分店")}}));
  ASSERT_EQ(text(registerWith(app, registration(kNewMobile, open, 1))), "");
  // The application is still unapproved at this point, yet it already takes the store out of the
  // list and blocks the second applicant below.
  EXPECT_EQ(search(app, {Value(""), Value(false)}), Names{});
  Client second(harness);
  prove(second, "13900000002", true);
  EXPECT_EQ(text(registerWith(second, registration("13900000002", open, 1))), "该机构已有店长！");

  Client teacher(harness);
  ASSERT_TRUE(teacher.login(DemoData::kTeacherMobile, kPassword).data.isRecord());
  const auto all = teacher.call(kUserService, u"queryDepartmentByName", {Value(Value::null())});
  const auto items = rpc::ArrayCollection::itemsOf(all.data);
  ASSERT_TRUE(items);
  ASSERT_EQ(static_cast<int64_t>(items->size()), count("SELECT count(*) FROM institutions"));
  EXPECT_EQ(items->at(1).get(u"id").toUtf8(), "2");
  // The query selects an id, so count() returns the applicant's user id here and not a number of
  // rows.
  EXPECT_EQ(items->at(1).get(u"apply_manager_id").toNumber(),
            count("SELECT id FROM users WHERE mobile = '13900000001'"));
}

TEST_F(RegistrationTest, AnAccountWithoutTeacherRecordCompletesItUnderItsOwnSession) {
  const std::string newcomer = DemoData::kNewcomerMobile;
  std::vector<Value> args = registration(newcomer, demoSchool(), 0, false);
  // On this road the account already has a password. The digest sent is well formed but different,
  // and the sign-ins at the end show that it was ignored.
  args[1] = Value(AccountService::md5Hex("never read"));
  const int64_t memberships = count("SELECT count(*) FROM memberships");

  Client anonymous(harness);
  // This refusal is the register call's own text, with an exclamation mark, delivered as data.
  // Calls that are closed without a session answer "请先登录" as an error instead.
  EXPECT_EQ(text(registerWith(anonymous, args)), "请先登录！");
  Client teacher(harness);
  ASSERT_TRUE(teacher.login(DemoData::kTeacherMobile, kPassword).data.isRecord());
  EXPECT_EQ(text(registerWith(teacher, args)), "手机号与登录账号不符！") << "another number";
  EXPECT_EQ(
      text(registerWith(teacher, registration(DemoData::kTeacherMobile, demoSchool(), 0, false))),
      "该账号已有教师资料！");

  Client app(harness);
  const auto signedIn = app.login(newcomer, kPassword);
  ASSERT_TRUE(signedIn.data.isRecord());
  // The missing info_id is how a client can tell that the account still lacks its teacher record.
  EXPECT_FALSE(signedIn.data.asRecord()->has(u"info_id"));
  // A new store needs a logo of the account's own.
  const int64_t teachersLogo = uploadLogo(teacher);
  EXPECT_EQ(
      text(registerWith(app, registration(newcomer, newStore("新店", teachersLogo), 1, false))),
      "请上传店铺logo!");
  EXPECT_EQ(count("SELECT count(*) FROM memberships"), memberships);

  ASSERT_EQ(text(registerWith(app, args)), "");
  EXPECT_EQ(count("SELECT count(*) FROM users WHERE mobile = '13800000003' AND info_id = id"
                  " AND name = '新老师' AND default_institution_id = 1"),
            1);
  EXPECT_EQ(text(registerWith(app, args)), "该账号已有教师资料！");
  Client again(harness);
  const auto after = again.login(newcomer, kPassword);
  ASSERT_TRUE(after.data.isRecord()) << "the stored password stays";
  EXPECT_EQ(after.data.get(u"state").toUtf8(), "未审核");
  EXPECT_TRUE(again.login(newcomer, "never read").data.isNull());
}

TEST_F(RegistrationTest, AResetTakesItsOwnProofAndEndsTheAccountsOtherSessions) {
  const std::string mobile = DemoData::kTeacherMobile;
  const auto reset = [](Client& c, const std::string& number, const std::string& password) {
    return c.call(kUserService, u"resetPassword",
                  {Value(number), Value(AccountService::md5Hex(password))});
  };
  Client elsewhere(harness);  // the teacher signed in on another device
  ASSERT_TRUE(elsewhere.login(mobile, kPassword).data.isRecord());
  Client app(harness);  // the resetting device, signed in as well
  ASSERT_TRUE(app.login(mobile, kPassword).data.isRecord());

  // The client is signed in to this very account, but a session does not replace the proof.
  EXPECT_EQ(text(reset(app, mobile, "p1")), "验证码已失效，请重新获取！");
  Client registering(harness);
  prove(registering, kNewMobile, true);
  EXPECT_EQ(text(reset(registering, kNewMobile, "p1")), "验证码已失效，请重新获取！");
  Client manager(harness);
  prove(manager, DemoData::kManagerMobile, false);
  EXPECT_EQ(text(reset(manager, mobile, "p1")), "验证码已失效，请重新获取！") << "another number";
  prove(app, mobile, false);
  Client stranger(harness);
  EXPECT_EQ(text(reset(stranger, mobile, "p1")), "验证码已失效，请重新获取！");
  // Sent with a valid proof, so just the digest is wrong. The refusal leaves the proof unspent, as
  // the reset below still succeeds with it.
  EXPECT_EQ(text(app.call(kUserService, u"resetPassword", {Value(mobile), Value("plain")})),
            "密码格式不正确！");
  // A temporary client signs in with a cookie jar of its own, so app keeps its session and proof.
  EXPECT_TRUE(Client(harness).login(mobile, kPassword).data.isRecord()) << "unchanged so far";

  const auto proofCookie = app.cookies;
  ASSERT_EQ(text(reset(app, mobile, "p2")), "");
  EXPECT_TRUE(Client(harness).login(mobile, kPassword).data.isNull());
  EXPECT_TRUE(Client(harness).login(mobile, "p2").data.isRecord());
  Client replay(harness);
  replay.cookies = proofCookie;
  // The copied cookies also hold the session. It is removed so that the replay rests on the proof
  // alone.
  replay.cookies.erase("tavelo_session");
  EXPECT_EQ(text(reset(replay, mobile, "p3")), "验证码已失效，请重新获取！")
      << "a proof resets once";

  const std::u16string memberships = u"queryCurrentOrganizations";
  // The session was opened before the reset and worked until then. Its calls are now answered as
  // if nobody were signed in.
  EXPECT_EQ(elsewhere.call(kUserService, memberships, {Value(2), Value(2)}).errorText(),
            "请先登录");
  EXPECT_TRUE(app.call(kUserService, memberships, {Value(2), Value(2)}).error.isNull())
      << "the resetting client stays signed in";
  // The digest is what the call accepts as the password, so it must stay out of the log just as
  // the plain text would.
  for (const auto& line : harness.logLines())
    EXPECT_EQ(line.find(AccountService::md5Hex("p2")), std::string::npos) << line;
}

TEST_F(RegistrationTest, OnlyAnActiveManagerUpdatesTheInstitutionItManages) {
  const auto update = [](Client& c, Value store, Value org) {
    return c.call(kUserService, u"updateOrganizationDetail", {std::move(store), std::move(org)});
  };
  Client manager(harness);
  ASSERT_TRUE(manager.login(DemoData::kManagerMobile, kPassword).data.isRecord());
  Client teacher(harness);
  ASSERT_TRUE(teacher.login(DemoData::kTeacherMobile, kPassword).data.isRecord());
  const int64_t teachersLogo = uploadLogo(teacher);
  const int64_t logo = uploadLogo(manager);
  // Counts 1 as long as the demo school keeps its name. It is run after all the refused updates,
  // which each try to give that row another name.
  const std::string stored =
      "SELECT count(*) FROM institutions WHERE id = 1 AND name = '演示培训学校'";

  // Refusals come in two forms here: a missing right or a taken name is an error, while an empty
  // field or another user's logo is answered with false.
  EXPECT_NE(update(teacher, newStore("改名", teachersLogo), Value("1")).errorText(), "");
  EXPECT_NE(update(manager, newStore("改名", logo), Value("2")).errorText(), "")
      << "another institution";
  EXPECT_EQ(update(manager, newStore("演示新开分店", logo), Value("1")).errorText(),
            "演示新开分店机构已注册！");
  auto empty = newStore("改名", logo);
  // Changes the record inside this value. newStore() builds a new record for each call, so the
  // other updates are not affected.
  empty.asRecord()->set(u"telephone", Value(""));
  EXPECT_FALSE(update(manager, empty, Value("1")).data.toBoolean());
  EXPECT_FALSE(update(manager, newStore("改名", teachersLogo), Value("1")).data.toBoolean())
      << "another user's file";
  EXPECT_EQ(count(stored), 1) << "nothing changed";

  // The store's own "id" names nothing: org_id does.
  auto store = newStore("改名学校", logo);
  // Points the record at store 2 while the call's second argument says 1. The two counts below
  // show that row 1 changed and row 2 kept its name.
  store.asRecord()->set(u"id", Value("2"));
  EXPECT_TRUE(update(manager, store, Value("1")).data.toBoolean());
  EXPECT_EQ(
      count("SELECT count(*) FROM institutions WHERE id = 1 AND name = '改名学校' AND logo = " +
            std::to_string(logo)),
      1);
  EXPECT_EQ(count("SELECT count(*) FROM institutions WHERE id = 2 AND name = '演示新开分店'"), 1);
  // Repeats the update with the name and logo the row now has. The check for taken names must
  // leave out the institution itself, or a manager could not save a store without renaming it.
  EXPECT_TRUE(update(manager, newStore("改名学校", logo), Value("1")).data.toBoolean())
      << "the current logo and its own name are kept";
}

TEST(UniqueInstitutionNames, AnOlderFileWithTwoEqualNamesKeepsTheFirstAndRenamesTheOther) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tavelo-names-test-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X characters in place, so it needs the writable
  // buffer of a non-const string.
  const std::filesystem::path folder = mkdtemp(pattern.data());
  {
    // The database lives in an inner block so that it is closed before its folder is removed.
    db::Database database(folder / "t.db");
    const auto steps = db::Schema::steps();
    // Stops after the first four steps, where two institutions may still have the same name. The
    // insert below depends on that to build the older state.
    db::Migrator::migrate(database, steps.first(4));
    database.transaction([](db::Connection& c) {
      c.execute(
          "INSERT INTO institutions (id, name, created_at) VALUES (1, 'A', 0), (2, 'A', 0),"
          " (3, 'B', 0)");
    });
    // Passes the full list to a database that has the first four steps already, so the remaining
    // ones run over existing rows and have to resolve the duplicate before names can be unique.
    db::Migrator::migrate(database, steps);
    std::vector<std::string> names;
    database.transaction([&](db::Connection& c) {
      auto q = c.prepare("SELECT name FROM institutions ORDER BY id");
      while (q.step()) names.push_back(q.text(0));
      // The name is taken by row 3, so the insert fails, and the exception is caught inside the
      // transaction's lambda. This shows that the rule holds for later rows too and was not just a
      // one-time renaming.
      EXPECT_THROW(c.execute("INSERT INTO institutions (name, created_at) VALUES ('B', 0)"),
                   db::DatabaseError);
    });
    // Read in id order: row 1 keeps "A", row 2 gets the suffix, and "B" was unique and stays as it
    // was.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A（2）", "B"}));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
