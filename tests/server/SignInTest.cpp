/*
 * Tests signing in from the password digest to the session cookie, along with what depends on it:
 * the sealed password store, the dictionary sent with the reply, access to institutions and the
 * delays after wrong passwords. The fixture sets a fixed salt and demo accounts but leaves
 * starting the server to each test, so that settings can still be changed. Its login() forms the
 * digest a client would send and keeps the returned session cookie, which later calls send along.
 * Throttling is tested by moving the harness clock, without real waiting.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "ServerHarness.h"
#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/db/Database.h"
#include "server/demo/DemoData.h"
#include "server/dic/Dictionary.h"
#include "server/rpc/ArrayCollection.h"
#include "server/security/LoginThrottle.h"
#include "server/security/PasswordVault.h"
#include "server/session/SessionStore.h"

using namespace orvo::server;
using account::AccountService;
using demo::DemoData;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using security::PasswordVault;

namespace {

constexpr char kSalt[] = "testsalt42abc";
constexpr char kPassword[] = "demo-pass";

// A sealed value is bound to both the key and the owner's id, and open() gives no value at all
// when either differs or the bytes were altered. The cases change one of these at a time, so each
// refusal has a single cause.
TEST(PasswordVault, OpensOnlyWhatItSealedForTheSameOwnerWithTheSameKey) {
  const PasswordVault vault(PasswordVault::keyFromSecret("key one"));
  const PasswordVault other(PasswordVault::keyFromSecret("key two"));
  const std::string digest = AccountService::md5Hex("secret");
  const auto sealed = vault.seal(digest, 7);
  ASSERT_EQ(vault.open(sealed, 7), digest);
  // Searches the raw sealed bytes for the digest, which shows that it is not merely stored with
  // something added around it.
  EXPECT_EQ(std::string(sealed.begin(), sealed.end()).find(digest), std::string::npos);
  EXPECT_NE(vault.seal(digest, 7), sealed) << "every seal takes a fresh nonce";

  auto flipped = sealed;
  // A single flipped bit has to be enough for open() to refuse the value rather than return a
  // wrong digest.
  flipped[15] ^= 1;
  auto truncated = sealed;
  truncated.resize(20);
  const struct {
    const char* what;
    const PasswordVault& by;
    std::vector<uint8_t> bytes;
    int64_t owner;
  } refused[] = {
      {"another account's row", vault, sealed, 8},
      {"another key", other, sealed, 7},
      {"a changed byte", vault, flipped, 7},
      {"cut short", vault, truncated, 7},
      {"empty", vault, {}, 7},
  };
  for (const auto& c : refused) EXPECT_FALSE(c.by.open(c.bytes, c.owner)) << c.what;
}

// Spaces, dashes, a plus sign and the country code 86 are dropped, so "+86 138 0000 0002" and
// "138-0000-0002" both become "13800000002". Input with letters or quotes, empty input and a run
// of 24 digits give an empty string instead of a partly cleaned number.
TEST(AccountService, KeepsMobileNumbersInOneForm) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"13800000002", "13800000002"},
      {"+86 138 0000 0002", "13800000002"},
      {"8613800000002", "13800000002"},
      {"138-0000-0002", "13800000002"},
      {"1380000000a", ""},
      {"", ""},
      {"13800000002' OR '1'='1", ""},
      {"123456789012345678901234", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AccountService::normalizeMobile(c.typed), c.kept) << c.typed;
}

class SignInTest : public ::testing::Test {
 protected:
  // The server is not started here. A test calls harness.start() itself after any change to the
  // settings, as the test of the generated salt does.
  void SetUp() override {
    harness.methods() = rpc::MethodTable::global();
    harness.settings().loginSalt = kSalt;
    harness.settings().demo = true;
    harness.settings().demoPassword = kPassword;
  }

  // The digest is md5(typed + salt + md5(password)), with the inner md5 as hex text. It covers the
  // number exactly as typed, spaces and prefix included, so the server has to check it against
  // that same text and not against the normalized number.
  static std::string digestFor(const std::string& typed, const std::string& password) {
    return AccountService::md5Hex(typed + kSalt + AccountService::md5Hex(password));
  }

  // Sends the fixture's current cookie, if there is one, so calls after a successful login() run
  // in that session. Clear `cookie` to make a call without a session.
  calls::Reply call(const std::u16string& classPath, const std::u16string& method,
                    std::vector<Value> args, std::string* setCookie = nullptr) {
    auto res = harness.postCall(
        calls::encode(Value(calls::envelope(classPath, method, args))),
        cookie.empty() ? httplib::Headers{} : httplib::Headers{{"Cookie", cookie}});
    EXPECT_TRUE(res);
    if (!res) return {};
    if (setCookie) *setCookie = res->get_header_value("Set-Cookie");
    return calls::decode(res->body);
  }

  // The default version is an empty record, which stands for an app that has no dictionary yet and
  // so gets one in the reply.
  calls::Reply login(const std::string& typed, const std::string& password,
                     Value version = Value(Record::make())) {
    std::string setCookie;
    auto reply = call(u"orvo.teacher.user.UserService", u"login",
                      {Value(typed), Value(digestFor(typed, password)), version}, &setCookie);
    // A refused sign-in sets no cookie and leaves the previous one in place, so tests that look at
    // `cookie` afterwards clear it first.
    if (!setCookie.empty()) cookie = setCookie.substr(0, setCookie.find(';'));
    return reply;
  }

  std::string cookie;
  ServerHarness harness;
};

TEST_F(SignInTest, TheDemoAccountsSignInWithTheirRoleAndNoPasswordInTheReply) {
  harness.start();
  const struct {
    const char* mobile;
    const char* isManager;
    int64_t id;
  } people[] = {{DemoData::kTeacherMobile, "0", DemoData::kTeacherId},
                {DemoData::kManagerMobile, "1", DemoData::kManagerId}};
  for (const auto& p : people) {
    // Without this the second account's sign-in would carry the first one's session, and the check
    // at the end of the loop could pass on the old cookie.
    cookie.clear();
    const auto reply = login(p.mobile, kPassword);
    ASSERT_TRUE(reply.error.isNull()) << reply.errorText();
    const Value& user = reply.data;
    EXPECT_EQ(user.get(u"id").toNumber(), p.id);
    EXPECT_EQ(user.get(u"username").toUtf8(), p.mobile);
    EXPECT_EQ(user.get(u"state").toUtf8(), "正常");
    EXPECT_EQ(user.get(u"is_manager").toUtf8(), p.isManager);
    EXPECT_EQ(user.get(u"org_id").toUtf8(), "1");
    EXPECT_EQ(user.get(u"org_name").toUtf8(), "演示培训学校");
    EXPECT_EQ(user.get(u"appVersion").get(u"android").toUtf8(), "1.0.4");
    // Neither a key named password nor the password's md5 may appear; the search through the JSON
    // text also covers nested records.
    EXPECT_FALSE(user.asRecord()->has(u"password"));
    EXPECT_EQ(orvo::platform::value::toJson(user).find(
                  orvo::platform::value::fromUtf8(AccountService::md5Hex(kPassword))),
              std::string::npos);
    EXPECT_FALSE(cookie.empty()) << "a sign-in starts a session";
  }
}

TEST_F(SignInTest, ANumberTypedInAnotherFormSignsInWithTheDigestOfWhatWasTyped) {
  harness.start();
  // The digest is made over the spaced number with its prefix, while the account is found under
  // the normalized one, so the server needs both forms.
  const auto reply = login("+86 138 0000 0002", kPassword);
  ASSERT_TRUE(reply.error.isNull()) << reply.errorText();
  EXPECT_EQ(reply.data.get(u"username").toUtf8(), DemoData::kTeacherMobile);
}

TEST_F(SignInTest, AWrongPasswordOrUnknownNameAnswersNullAndNoSession) {
  harness.start();
  // A known number with a wrong password, an unknown number and text that is no number all get the
  // same null without an error, so the reply does not tell which accounts exist.
  for (const char* typed : {DemoData::kTeacherMobile, "13999999999", "not a number"}) {
    cookie.clear();
    const auto reply = login(typed, "wrong");
    EXPECT_TRUE(reply.error.isNull()) << typed;
    EXPECT_TRUE(reply.data.isNull()) << typed;
    EXPECT_TRUE(cookie.empty()) << typed;
  }
  // A digest formed with another salt is a wrong password as well.
  const auto reply =
      call(u"orvo.teacher.user.UserService", u"login",
           {Value(DemoData::kTeacherMobile),
            Value(AccountService::md5Hex(std::string(DemoData::kTeacherMobile) + "othersalt" +
                                         AccountService::md5Hex(kPassword)))});
  EXPECT_TRUE(reply.data.isNull());
}

TEST_F(SignInTest, TheDatabaseKeepsThePasswordOnlySealed) {
  harness.start();
  ASSERT_TRUE(login(DemoData::kTeacherMobile, kPassword).error.isNull());
  // The server is stopped so that its files are at rest while they are read as raw bytes.
  harness.server().stop();
  std::ifstream in(harness.server().settings().database(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty());
  // SQLite can keep recent changes in the -wal file beside the database, so that is searched as
  // well. If the file is absent, the stream yields an empty string and the search finds nothing.
  std::ifstream wal(harness.server().settings().database().string() + "-wal", std::ios::binary);
  const std::string walBytes((std::istreambuf_iterator<char>(wal)), {});
  // The md5 is searched for as well as the password, since anyone who knows it can form a valid
  // digest without the password.
  for (const std::string& secret : {AccountService::md5Hex(kPassword), std::string(kPassword)}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    EXPECT_EQ(walBytes.find(secret), std::string::npos);
  }
  struct stat st {};
  ASSERT_EQ(::stat((harness.dataFolder() / "password-key").c_str(), &st), 0);
  // The mask 0777 drops the file type bits from st_mode, leaving the permissions: read and write
  // for the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(SignInTest, WithoutASaltSettingTheServerKeepsAGeneratedOne) {
  // This has to come before start(), because the server settles its salt while starting.
  harness.settings().loginSalt.clear();
  harness.start();
  std::ifstream in(harness.dataFolder() / "login-salt");
  std::string salt;
  std::getline(in, salt);
  ASSERT_EQ(salt.size(), 13u);
  for (char c : salt) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << salt;
  struct stat st {};
  ASSERT_EQ(::stat((harness.dataFolder() / "login-salt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  const std::string typed = DemoData::kTeacherMobile;
  // digestFor() uses the fixed salt, so the digest is formed here with the one read from the file.
  // A successful sign-in shows that the server uses what it wrote.
  const auto reply =
      call(u"orvo.teacher.user.UserService", u"login",
           {Value(typed),
            Value(AccountService::md5Hex(typed + salt + AccountService::md5Hex(kPassword)))});
  EXPECT_FALSE(reply.data.isNull());
  // A new salt after a restart would no longer match clients holding the old one, so the file has
  // to be kept and not written again.
  harness.restart();
  std::ifstream again(harness.dataFolder() / "login-salt");
  std::string kept;
  std::getline(again, kept);
  EXPECT_EQ(kept, salt);
}

TEST_F(SignInTest, TheDictionaryComesWhenTheAppsVersionIsOlder) {
  harness.start();
  auto first = login(DemoData::kTeacherMobile, kPassword);
  const Value dic = first.data.get(u"dic");
  ASSERT_TRUE(dic.isRecord());
  EXPECT_EQ(dic.get(u"data").get(u"关系").get(u"3").toUtf8(), "爷爷");
  // The version is passed back exactly as received, the way an app would store it and send it with
  // its next sign-in.
  const Value version = dic.get(u"version");

  // With the current version the dictionary is null, both in the sign-in reply and from getDic, so
  // nothing is sent again when nothing has changed.
  EXPECT_TRUE(login(DemoData::kTeacherMobile, kPassword, version).data.get(u"dic").isNull());
  const auto same = call(u"orvo.plim.common.dic.Dic", u"getDic", {version});
  EXPECT_TRUE(same.error.isNull()) << same.errorText();
  EXPECT_TRUE(same.data.isNull());

  harness.server().database().transaction([](db::Connection& c) {
    dic::Dictionary::putTable(c, "关系", {{1, "父亲"}});
  });
  // The old version now gets a delta: one table with the one entry just put. Entry 3, seen in the
  // full dictionary above, is not sent, so the receiver has to merge a delta into what it holds
  // and not replace it.
  const auto delta = call(u"orvo.plim.common.dic.Dic", u"getDic", {version});
  ASSERT_TRUE(delta.data.isRecord());
  const auto data = delta.data.get(u"data").asRecord();
  EXPECT_EQ(data->keys(), std::vector<std::u16string>{u"关系"});
  EXPECT_EQ(delta.data.get(u"data").get(u"关系").get(u"1").toUtf8(), "父亲");
  EXPECT_FALSE(delta.data.get(u"data").get(u"关系").asRecord()->has(u"3"));
  // The delta carries a higher version, which the app must keep so that the same entries are not
  // sent again.
  EXPECT_GT(delta.data.get(u"version").toNumber(), version.toNumber());
}

TEST_F(SignInTest, MembershipsAndDetailsNeedASessionAndAnswerOnlyTheCallersOwn) {
  harness.start();
  const std::u16string service = u"orvo.teacher.user.UserService";
  // No login has happened yet, so both methods are refused for want of a session before their
  // arguments matter.
  EXPECT_EQ(call(service, u"queryCurrentOrganizations", {Value(2), Value(2)}).errorText(),
            "请先登录");
  EXPECT_EQ(call(service, u"getOrganizationDetail", {Value("1")}).errorText(), "请先登录");

  ASSERT_TRUE(login(DemoData::kTeacherMobile, kPassword).error.isNull());
  // The teacher is signed in but asks with another user's id, which gives "无权访问" instead of
  // "请先登录". The same call with the teacher's own id, 2, passes below.
  EXPECT_EQ(call(service, u"queryCurrentOrganizations", {Value(1), Value(1)}).errorText(),
            "无权访问");
  const auto mine = call(service, u"queryCurrentOrganizations", {Value(2), Value(2)});
  ASSERT_TRUE(mine.error.isNull()) << mine.errorText();
  const auto items = rpc::ArrayCollection::itemsOf(mine.data);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u) << "the demo teacher's stores";
  EXPECT_EQ(items->at(0).get(u"org_id").toUtf8(), "1");
  EXPECT_EQ(items->at(0).get(u"manager").toUtf8(), "演示校长");
  EXPECT_EQ(items->at(0).get(u"is_manager").toUtf8(), "0");

  const auto detail = call(service, u"getOrganizationDetail", {Value("1")});
  EXPECT_EQ(detail.data.get(u"name").toUtf8(), "演示培训学校");
  EXPECT_EQ(detail.data.get(u"manager_id").toNumber(), DemoData::kManagerId);
  EXPECT_EQ(detail.data.get(u"auid").toNumber(), 1);
  // An unknown id, an SQL fragment and an empty id answer null; "1 OR 1=1" must not be read as the
  // institution 1 it begins with.
  for (const char* id : {"99", "1 OR 1=1", ""})
    EXPECT_TRUE(call(service, u"getOrganizationDetail", {Value(id)}).data.isNull()) << id;
}

TEST_F(SignInTest, RepeatedWrongPasswordsShutTheNumberForAGrowingDelay) {
  harness.start();
  const std::string number = DemoData::kTeacherMobile;
  // The cookie is cleared on each try, so a session from an earlier success is neither sent along
  // nor mistaken for a new one.
  const auto signsIn = [&](const std::string& password) {
    cookie.clear();
    return login(number, password).data.isRecord();
  };
  for (int i = 0; i < security::LoginThrottle::kNumberFailures; ++i) EXPECT_FALSE(signsIn("wrong"));
  // Shut for a second: the right password is refused unchecked, then passes.
  EXPECT_FALSE(signsIn(kPassword));
  // The delay ends at exactly 1000 ms: refused at 999, accepted one later. The right password
  // tried during the shut neither opens it nor makes it longer.
  harness.clock.advanceMs(999);
  EXPECT_FALSE(signsIn(kPassword));
  harness.clock.advanceMs(1);
  EXPECT_TRUE(signsIn(kPassword));
  EXPECT_FALSE(cookie.empty());

  // A success forgets the number's failures; past the threshold each failure doubles the delay.
  for (int i = 0; i < security::LoginThrottle::kNumberFailures; ++i) EXPECT_FALSE(signsIn("wrong"));
  // The eight rounds wait 1000, 2000, 4000, 8000, 16000, 32000, 60000 and 60000 ms, because
  // doubling 32000 would give 64000 and is capped at 60000.
  int64_t delay = 1000;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(delay);
    // Each round tests both edges: one millisecond early even the right password is refused, and
    // on time a wrong one is checked and counted, which starts the next delay.
    harness.clock.advanceMs(delay - 1);
    EXPECT_FALSE(signsIn(kPassword));
    harness.clock.advanceMs(1);
    EXPECT_FALSE(signsIn("wrong"));
    delay = std::min<int64_t>(delay * 2, 60000);
  }
  // The failure of the last round has shut the number for the capped 60000 ms once more.
  harness.clock.advanceMs(59999);
  EXPECT_FALSE(signsIn(kPassword));
  harness.clock.advanceMs(1);
  EXPECT_TRUE(signsIn(kPassword));

  // Failures spread wider than the window never add up to a shut.
  for (int i = 0; i < 12; ++i) {
    EXPECT_FALSE(signsIn("wrong"));
    // Four such steps are longer than the window, so no stretch of the window's length holds more
    // than four of the twelve failures.
    harness.clock.advanceMs(security::LoginThrottle::kWindowMs / 4 + 1);
  }
  EXPECT_TRUE(signsIn(kPassword));
}

TEST_F(SignInTest, ManyWrongPasswordsFromOneAddressShutItForEveryNumber) {
  harness.start();
  // Four numbers a little below their own threshold each: the address's count reaches 20.
  for (int i = 0; i < security::LoginThrottle::kAddressFailures; ++i)
    EXPECT_TRUE(login("1390000000" + std::to_string(i % 5), "wrong").data.isNull());
  // The manager's number has no failures of its own here, so this refusal of the right password
  // comes from the address's count.
  EXPECT_TRUE(login(DemoData::kManagerMobile, kPassword).data.isNull());
  // The address opens again after the first delay, and the same number and password then pass
  // unchanged.
  harness.clock.advanceMs(security::LoginThrottle::kFirstDelayMs);
  EXPECT_TRUE(login(DemoData::kManagerMobile, kPassword).data.isRecord());
}

TEST_F(SignInTest, AnInstitutionsDetailShowsAnyMemberOnlyItsPublicKeys) {
  harness.start();
  // A user of no institution at all.
  harness.server().database().transaction([&](db::Connection& c) {
    c.execute(
        "INSERT INTO users (id, mobile, name, created_at) VALUES (50, '13900000050', 'x', 0)");
    // The session is written straight into the database, as this user is inserted without a
    // password and cannot sign in through login().
    cookie = std::string(session::SessionStore::kCookieName) + "=" +
             session::SessionStore::createSession(c, 50);
  });
  // Posts directly instead of using call(), because the raw body is needed below: AMF3 writes
  // strings as plain UTF-8, so a leaked number could be found in it by a text search.
  auto res = harness.postCall(
      calls::encode(Value(calls::envelope(u"orvo.teacher.user.UserService",
                                          u"getOrganizationDetail", {Value("1")}))),
      {{"Cookie", cookie}});
  ASSERT_TRUE(res);
  const auto detail = calls::decode(res->body);
  ASSERT_TRUE(detail.data.isRecord()) << detail.errorText();
  std::vector<std::string> keys;
  for (const auto& key : detail.data.asRecord()->keys())
    keys.push_back(orvo::platform::value::toUtf8(key));
  // The order of the keys does not matter here, so they are sorted and compared as a whole set. A
  // key added to the reply later fails this test until it is listed here.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"address", "auid", "briefAddress", "id", "logo", "manager_id",
                                      "manager_name", "name", "profile", "telephone"}));
  // Nothing of the manager's own: not the mobile number the manager signs in with.
  EXPECT_EQ(res->body.find(DemoData::kManagerMobile), std::string::npos);
}

TEST_F(SignInTest, SeedingTwiceAddsNothing) {
  harness.start();
  // The second start finds the folder already seeded, and the exact lesson counts below would grow
  // if the seeding added its rows again.
  harness.restart();
  harness.server().database().transaction([](db::Connection& c) {
    for (const char* table : {"users", "memberships", "course_plans", "courses", "clazzes",
                              "classrooms", "sign_ups", "dictionary_entries"}) {
      auto q = c.prepare(std::string("SELECT COUNT(*) FROM ") + table);
      q.step();
      EXPECT_GT(q.int64(0), 0) << table;
    }
    // Four weeks of three lessons a day, and today's draft.
    auto lessons = c.prepare("SELECT COUNT(*), COUNT(DISTINCT attend_date) FROM course_plans");
    lessons.step();
    // Three lessons on each of 28 days make 84, and the draft makes 85. The draft falls on a day
    // that already has lessons, so the distinct dates stay at 28.
    EXPECT_EQ(lessons.int64(0), 85);
    EXPECT_EQ(lessons.int64(1), 28);
  });
}

}  // namespace
