/*
 * Tests how sessions are created, carried in a cookie, looked up and ended, both through real
 * calls and directly on the store. The fixture registers three small methods that sign in, sign
 * out and report the caller, then starts the server and inserts one user with two memberships.
 * Tests of the call layer send AMF3 envelopes with a hand-made Cookie header, while the others run
 * the store's functions inside database transactions. The methods must be registered before the
 * server starts.
 */
#include "server/session/SessionStore.h"

#include <gtest/gtest.h>

#include <ctime>

#include "ServerHarness.h"
#include "platform/value/Array.h"
#include "platform/value/Utf.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/security/Secrets.h"

using namespace orvo::server;
using orvo::platform::value::Array;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using session::SessionStore;

namespace {

class SessionStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = harness.methods();
    // The sign-in method comes with accounts; this one stands for it.
    m.add({u"test.Auth",
           u"signIn",
           false,
           {{ArgKind::Integer}},
           [](rpc::CallContext& ctx, const Array& args) {
             // Any integer is accepted as the user id without a password, so a test can start a
             // session for the inserted user in one call.
             ctx.signIn(static_cast<int64_t>(args.at(0).asDouble()));
             return CallAnswer::ok(Value(true));
           }});
    m.add({u"test.Auth", u"signOut", true, {}, [](rpc::CallContext& ctx, const Array&) {
             ctx.signOut();
             return CallAnswer::ok();
           }});
    m.add({u"test.Auth", u"whoami", true, {}, [](rpc::CallContext& ctx, const Array&) {
             // The session is used without a null check because the method is registered as
             // needing one, and a call without a session is refused before it gets here.
             const auto* s = ctx.session();
             auto r = Record::make({{u"id", Value(static_cast<double>(s->userId))}});
             // The answer has one key per membership, named by the institution's id, so user 7
             // yields "1" and "2" beside "id".
             for (const auto& m : s->memberships)
               r->set(orvo::platform::value::fromUtf8(std::to_string(m.institutionId)),
                      Value(std::string(s->activeRoleIn(m.institutionId))));
             return CallAnswer::ok(Value(r));
           }});
    harness.start();
    // User 7 is manager of institution 1 with a membership in force ('正常') and teacher of
    // institution 2 with an expired one ('过期'), so whoami shows that the state decides whether a
    // role counts.
    harness.server().database().transaction([](db::Connection& c) {
      c.execute(
          "INSERT INTO users (id, mobile, name, created_at) VALUES (7, '13900000007', 'a', 0);"
          "INSERT INTO institutions (id, name, created_at) VALUES (1, 'one', 0), (2, 'two', 0);"
          "INSERT INTO memberships (user_id, institution_id, role, state) VALUES (7, 1, 'manager', "
          "'正常'), (7, 2, 'teacher', '过期');");
    });
  }

  db::Database& db() { return harness.server().database(); }

  calls::Reply call(const std::u16string& method, std::vector<Value> args,
                    const std::string& cookie = {}, std::string* setCookie = nullptr,
                    Value loginuid = Value::null()) {
    auto e = calls::envelope(u"test.Auth", method, std::move(args));
    // Replaces the envelope's null loginuid, so that a test can claim a user id there and see that
    // it does not count as being signed in.
    e->set(u"loginuid", loginuid);
    httplib::Headers headers;
    if (!cookie.empty()) headers.emplace("Cookie", cookie);
    auto res = harness.postCall(calls::encode(Value(e)), headers);
    // A failed transport is recorded here and gives an undecoded reply, so the test goes on
    // instead of dereferencing an empty result.
    EXPECT_TRUE(res);
    if (!res) return {};
    if (setCookie) *setCookie = res->get_header_value("Set-Cookie");
    return calls::decode(res->body);
  }

  ServerHarness harness;
};

TEST_F(SessionStoreTest, SignInSetsAPrivateCookieThatLaterCallsCarry) {
  std::string setCookie;
  ASSERT_TRUE(call(u"signIn", {Value(7)}, {}, &setCookie).error.isNull());
  EXPECT_NE(setCookie.find("tavelo_session="), std::string::npos);
  EXPECT_NE(setCookie.find("; HttpOnly"), std::string::npos);
  EXPECT_NE(setCookie.find("; SameSite=Strict"), std::string::npos);
  // A browser sends back just the name=value pair, so the attributes after the first semicolon are
  // cut off.
  const std::string cookie = setCookie.substr(0, setCookie.find(';'));

  const auto me = call(u"whoami", {}, "theme=dark; " + cookie);
  ASSERT_TRUE(me.error.isNull()) << me.errorText();
  EXPECT_EQ(me.data.get(u"id").asDouble(), 7);
  EXPECT_EQ(me.data.get(u"1").toUtf8(), "manager");
  EXPECT_EQ(me.data.get(u"2").toUtf8(), "");  // an expired membership gives no role

  std::string cleared;
  ASSERT_TRUE(call(u"signOut", {}, cookie, &cleared).error.isNull());
  EXPECT_NE(cleared.find("Max-Age=0"), std::string::npos);
  // The old cookie is sent once more after signing out: the session has ended on the server,
  // whatever the client does with the clearing cookie.
  EXPECT_EQ(call(u"whoami", {}, cookie).errorText(), "请先登录");
}

TEST_F(SessionStoreTest, WithoutAValidSessionMethodsThatNeedOneRefuse) {
  std::string token;
  db().transaction([&](db::Connection& c) { token = SessionStore::createSession(c, 7); });
  // Has the 43 characters of a genuine token, so its length alone does not give it away.
  const std::string forged(43, 'A');
  struct Case {
    const char* name;
    std::string cookie;
    Value loginuid;
  } cases[] = {
      {"no cookie", "", Value::null()},
      {"no cookie, a user id claimed in loginuid", "", Value(7)},
      {"a guessed token", "tavelo_session=" + forged, Value::null()},
      {"a malformed token", "tavelo_session=../../x", Value::null()},
      {"the token under another name", "session=" + token, Value::null()},
      {"a truncated token", "tavelo_session=" + token.substr(0, 42), Value::null()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(u"whoami", {}, c.cookie, nullptr, c.loginuid).errorText(), "请先登录");
  }
  // The real token passes under the right name, so the refusals above come from the cookies and
  // not from a missing session.
  EXPECT_TRUE(call(u"whoami", {}, "tavelo_session=" + token).error.isNull());
}

TEST_F(SessionStoreTest, OnlyADigestOfTheTokenIsStoredAndExpiredSessionsEnd) {
  std::string token;
  db().transaction([&](db::Connection& c) { token = SessionStore::createSession(c, 7); });
  EXPECT_EQ(token.size(), 43u);
  std::string stored;
  db().transaction([&](db::Connection& c) {
    auto q = c.prepare("SELECT token_digest FROM sessions");
    ASSERT_TRUE(q.step());
    stored = q.text(0);
  });
  EXPECT_EQ(stored, security::Secrets::sha256Hex(token));
  EXPECT_EQ(stored.find(token), std::string::npos);

  db().transaction([&](db::Connection& c) {
    ASSERT_TRUE(SessionStore::find(c, token));
    // Expiry is compared with wall time, not with the harness clock, so the row itself is moved to
    // one second ago.
    c.prepare("UPDATE sessions SET expires_at = ?")
        .bind(1, static_cast<int64_t>(std::time(nullptr)) - 1)
        .run();
    EXPECT_FALSE(SessionStore::find(c, token));
    // The failed lookup has also deleted the expired row, which leaves the table empty.
    auto left = c.prepare("SELECT count(*) FROM sessions");
    left.step();
    EXPECT_EQ(left.int64(0), 0);
  });
}

TEST_F(SessionStoreTest, TheSweepRemovesExpiredSessionsThatNobodyLooksUp) {
  std::string kept;
  db().transaction([&](db::Connection& c) {
    kept = SessionStore::createSession(c, 7);
    for (int i = 0; i < 3; ++i) SessionStore::createSession(c, 7);
    // Three of the four sessions get the expiry 100, and the kept one is spared by its digest
    // because the token itself is not in the table.
    c.prepare("UPDATE sessions SET expires_at = 100 WHERE token_digest <> ?")
        .bind(1, security::Secrets::sha256Hex(kept))
        .run();
  });
  db().transaction([&](db::Connection& c) {
    // The limit is inclusive: a session expiring at 100 survives a sweep at 99 and goes in a sweep
    // at 100. The returned number is the count of rows removed.
    EXPECT_EQ(SessionStore::removeExpired(c, 99), 0);
    EXPECT_EQ(SessionStore::removeExpired(c, 100), 3);
    EXPECT_TRUE(SessionStore::find(c, kept));
    auto left = c.prepare("SELECT count(*) FROM sessions");
    left.step();
    EXPECT_EQ(left.int64(0), 1);
  });
}

TEST_F(SessionStoreTest, TokensAreFreshEachTime) {
  std::string a, b;
  db().transaction([&](db::Connection& c) {
    a = SessionStore::createSession(c, 7);
    b = SessionStore::createSession(c, 7);
  });
  EXPECT_NE(a, b);
}

// The name must match in full and the value must have exactly the token's length: 43 characters
// pass, 44 give an empty string, and so does "xtavelo_session". Spaces around the name and the
// value are dropped.
TEST(SessionCookies, TheTokenIsFoundAmongOtherCookies) {
  const std::string token(43, 'b');
  struct Case {
    std::string header;
    std::string expected;
  } cases[] = {
      {"tavelo_session=" + token, token},
      {"a=1; tavelo_session=" + token + "; b=2", token},
      {"  tavelo_session = " + token + " ", token},
      {"tavelo_session=" + token + "x", ""},
      {"tavelo_session=", ""},
      {"xtavelo_session=" + token, ""},
      {"", ""},
      {";;;", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SessionStore::tokenFromCookies(c.header), c.expected) << c.header;
}

}  // namespace
