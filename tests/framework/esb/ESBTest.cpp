#include "framework/esb/ESB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CallServers.h"
#include "framework/ArrayList.h"
#include "framework/esb/AMF3.h"
#include "platform/amf3/Amf3.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using orvo::framework::ArrayList;
using orvo::framework::esb::AMF3;
using orvo::framework::esb::ESB;
using orvo::platform::amf3::Amf3;
using orvo::platform::debug::TraceCapture;
using orvo::platform::value::Array;
using orvo::platform::value::Date;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// What the callbacks of one call saw.
struct Outcome {
  int results = 0;
  Value result;
  int errors = 0;
  std::u16string errorText;
  int networkErrors = 0;
  std::optional<std::u16string> networkText;  // nullopt: called without an argument
  // Zero means the call has not reported yet, and a value above one shows that a call reported
  // twice.
  int reports() const { return results + errors + networkErrors; }
};

class ESBTest : public ::testing::Test {
 protected:
  // Registers the app's list type under its wire name, so that collections in replies decode to
  // ArrayList.
  void SetUp() override { ArrayList::registerClassAlias(); }

  // The callbacks write to `seen` through the fixture, so a late report from one case would be
  // counted in the next. Cases therefore wait for their outcome before moving on.
  Value resultCallback() {
    return Value(makeFunction([this](Value data) {
      ++seen.results;
      seen.result = data;
    }));
  }
  Value errorCallback() {
    return Value(makeFunction([this](Value text) {
      ++seen.errors;
      seen.errorText = text.toString();
    }));
  }
  // ESB looks at how many parameters the callback declares, so the two forms are separate lambdas.
  // The one without a parameter leaves networkText empty, which tells "called without a text" from
  // "called with an empty text".
  Value networkCallback(int arity) {
    if (arity == 0) return Value(makeFunction([this]() { ++seen.networkErrors; }));
    return Value(makeFunction([this](Value text) {
      ++seen.networkErrors;
      seen.networkText = text.toString();
    }));
  }
  // Waits until the busy indicator has come down and one report has arrived.
  bool waitForReport() {
    // Both conditions are awaited together, so tests do not depend on whether the indicator or the
    // report comes first.
    return servers.runUntil([this] { return seen.reports() > 0 && !servers.busy->visible(); });
  }
  // Waits until the busy indicator is down (for outcomes that report nothing).
  bool waitForBusyDown() {
    return servers.runUntil([this] { return !servers.busy->visible(); });
  }

  CallServers servers;
  Outcome seen;
};

// A valid reply: one record without members, which carries no data, error or warning.
std::vector<uint8_t> emptyReply() { return Amf3::encode(Value(Record::make())); }

TEST_F(ESBTest, TheRequestBodyIsOneAmf3EnvelopeWithItsMembersInOrder) {
  servers.useStub();
  servers.answer = [](const StubRequest&) { return StubAnswer{200, emptyReply()}; };
  ESB::send4(u"orvo.teacher.user.UserService", u"resetPassword",
             Array::of({u"13800000000", u"密码"}), resultCallback());
  // The indicator goes up during the send itself, before the loop has run.
  EXPECT_TRUE(servers.busy->visible());
  EXPECT_EQ(seen.reports(), 0) << "nothing reports from inside the send";
  ASSERT_TRUE(waitForReport());

  const auto requests = servers.requests();
  ASSERT_EQ(requests.size(), 1u);
  const StubRequest& r = requests[0];
  EXPECT_EQ(r.path, "/amf3");
  EXPECT_FALSE(r.hasContentType);
  // The uid is a fresh fraction from 0 up to 1 in its shortest decimal form.
  ASSERT_FALSE(r.uid.empty());
  const double uid = std::stod(r.uid);
  EXPECT_GE(uid, 0);
  EXPECT_LT(uid, 1);
  EXPECT_EQ(Value(uid).toUtf8(), r.uid);

  // The whole body is compared byte by byte, so a changed order, marker or member name fails,
  // including the spelling baseLiraryVersion. Here 0x01 is the AMF3 null and 0x02 is false. send4
  // takes no record id, which is why auid is 0.
  const std::vector<uint8_t> expected = wire::object({
      {"baseLiraryVersion", wire::text("2014-12-20")},
      {"loginuid", {0x01}},
      {"address", wire::text("")},
      {"auid", wire::integer(0)},
      {"classPath", wire::text("orvo.teacher.user.UserService")},
      {"methodName", wire::text("resetPassword")},
      {"args", wire::textArray({"13800000000", "密码"})},
      {"compression", {0x02}},
  });
  EXPECT_EQ(r.body, expected);
  // A reply with no members gives the result callback null.
  EXPECT_EQ(seen.results, 1);
  EXPECT_TRUE(seen.result.isNull());
}

TEST_F(ESBTest, RecordIdsGoOutAsAmf3IntegersWhereTheyFitElseAsTheirNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // `integer` says whether the id is expected under the integer marker or the double marker. AMF3
  // integers run from -268435456 to 268435455, so the ids just outside that range go out as
  // doubles, and 4294967296 must not be cut to 32 bits. Null, undefined and NaN go out as the
  // integer 0.
  struct Case {
    Value auid;
    bool integer;
    double sent;
  } cases[] = {
      {Value(0), true, 0},
      {Value(7), true, 7},
      {Value(268435455), true, 268435455},  // the largest 29-bit integer
      {Value(268435456), false, 268435456},
      {Value(-268435457), false, -268435457},
      {Value(12.0), true, 12},
      {Value(4294967296.0), false, 4294967296.0},
      {Value::null(), true, 0},
      {Value(), true, 0},
      {Value(nan), true, 0},
  };
  servers.useStub();
  servers.answer = [](const StubRequest&) { return StubAnswer{200, emptyReply()}; };
  for (const Case& c : cases) {
    ESB::send(c.auid, u"test.Echo", u"auid", Array::make(), Value::null());
  }
  ASSERT_TRUE(servers.runUntil([&] { return servers.requests().size() == std::size(cases); }));
  ASSERT_TRUE(waitForBusyDown());
  // Calls overlap, so the requests are matched to their cases by what they carry: the
  // marker after the member name "auid" and the number it holds.
  const std::vector<uint8_t> auidName = wire::name("auid");
  std::vector<std::pair<bool, double>> got;
  for (const auto& r : servers.requests()) {
    // The method is called "auid" too, but methodName comes later in the envelope, so the first
    // match is the member's name and the byte after it is the value's marker.
    const auto at = std::search(r.body.begin(), r.body.end(), auidName.begin(), auidName.end());
    ASSERT_NE(at, r.body.end());
    const uint8_t marker = *(at + static_cast<std::ptrdiff_t>(auidName.size()));
    // 0x04 marks an integer and 0x05 a double.
    ASSERT_TRUE(marker == 0x04 || marker == 0x05);
    auto decoded = Amf3::decode(r.body);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    got.emplace_back(marker == 0x04, decoded.value.get(u"auid").toNumber());
  }
  for (const Case& c : cases) {
    const auto found = std::find(got.begin(), got.end(), std::make_pair(c.integer, c.sent));
    EXPECT_NE(found, got.end()) << "auid " << c.auid.toUtf8();
    // Each match is used up, because four cases (0, null, undefined and NaN) expect the same pair
    // and each needs a request of its own.
    if (found != got.end()) got.erase(found);
  }

  // The real server reads every form as the record id.
  servers.useServer();
  // These two ids, 268435456 and 4294967296, travel as doubles; the method answers the id the
  // server read.
  for (const Case& c : {cases[3], cases[6]}) {
    seen = {};
    ESB::send3(c.auid, u"test.Echo", u"auid", nullptr, resultCallback(), Value::null(),
               networkCallback(1));
    ASSERT_TRUE(waitForReport());
    EXPECT_EQ(seen.results, 1);
    EXPECT_DOUBLE_EQ(seen.result.toNumber(), c.sent);
  }
}

TEST_F(ESBTest, TheResultCallbackGetsTheServersDataOfEveryKind) {
  auto record = Record::make({{u"name", u"小明"}, {u"age", 7}});
  auto list = ArrayList::make(Value(Array::of({u"a", 2, Value::null()})));
  struct Case {
    const char* what;
    std::u16string method;
    std::shared_ptr<Array> args;
    std::string json;  // the result as JSON
  } cases[] = {
      {"null", u"echo", Array::of({Value::null()}), "null"},
      {"integer", u"echo", Array::of({5}), "5"},
      {"double", u"echo", Array::of({2.5}), "2.5"},
      {"text", u"echo", Array::of({u"你好"}), "\"你好\""},
      {"boolean", u"echo", Array::of({false}), "false"},
      {"record", u"echo", Array::of({Value(record)}), R"({"name":"小明","age":7})"},
      {"array", u"echo", Array::of({Value(Array::of({1, u"x"}))}), R"([1,"x"])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen = {};
    ESB::send4(u"test.Echo", c.method, c.args, resultCallback());
    ASSERT_TRUE(waitForReport());
    ASSERT_EQ(seen.results, 1);
    // Comparing JSON text checks nested values and the order of members in one step.
    EXPECT_EQ(orvo::platform::value::toUtf8(orvo::platform::value::toJson(seen.result)), c.json);
  }
  // A date, and lists that arrive as the app's list type with their items in order.
  seen = {};
  ESB::send4(u"test.Echo", u"echo", Array::of({Value(Date{1700000000000.0})}), resultCallback());
  ASSERT_TRUE(waitForReport());
  ASSERT_TRUE(seen.result.isDate());
  EXPECT_DOUBLE_EQ(seen.result.asDate().time, 1700000000000.0);

  seen = {};
  ESB::send4(u"test.Echo", u"items", Array::of({u"x", 2, true}), resultCallback());
  ASSERT_TRUE(waitForReport());
  // as<ArrayList>() gives nothing for a plain array, so the assertion below proves the type as
  // well as guarding the use of the pointer.
  auto items = seen.result.as<ArrayList>();
  ASSERT_TRUE(items);
  EXPECT_EQ(orvo::platform::value::toUtf8(orvo::platform::value::toJson(Value(items->source()))),
            R"(["x",2,true])");

  seen = {};
  // The list goes out as an argument and comes back, so both directions of the list's encoding are
  // covered.
  ESB::send4(u"test.Echo", u"echo", Array::of({Value(list)}), resultCallback());
  ASSERT_TRUE(waitForReport());
  auto back = seen.result.as<ArrayList>();
  ASSERT_TRUE(back);
  EXPECT_EQ(orvo::platform::value::toUtf8(orvo::platform::value::toJson(Value(back->source()))),
            R"(["a",2,null])");
}

TEST_F(ESBTest, AServerErrorGoesToTheErrorCallbackOrElseToTheAlertAndNeverToTheResult) {
  struct Case {
    std::u16string text;
    bool errorCallback;
    std::u16string alert;  // empty: none
  } cases[] = {
      {u"课程不存在", false, u"服务器消息:课程不存在"},
      {u"", false, u"服务器消息:"},
      {u"课程不存在", true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(orvo::platform::value::toUtf8(c.text));
    seen = {};
    // A new capture for each case keeps the alert of an earlier case from satisfying this one.
    TraceCapture trace;
    ESB::send3(Value(0), u"test.Echo", u"refuse", Array::of({c.text}), resultCallback(),
               c.errorCallback ? errorCallback() : Value::null(), networkCallback(1));
    if (c.errorCallback) {
      ASSERT_TRUE(waitForReport());
      EXPECT_EQ(seen.errors, 1);
      // The error callback gets the bare text; the prefix belongs to the alert.
      EXPECT_EQ(seen.errorText, c.text);
      EXPECT_FALSE(trace.contains(u"服务器消息:"));
    } else {
      // Without an error callback nothing in `seen` changes, so the alert itself is what the test
      // waits for. An empty error text still counts as an error and shows the bare prefix.
      ASSERT_TRUE(servers.runUntil([&] { return trace.contains(c.alert); }));
      EXPECT_FALSE(servers.busy->visible());
    }
    // Gives a stray second report time to arrive before the counts are checked for zero.
    servers.runFor(50);
    EXPECT_EQ(seen.results, 0);
    EXPECT_EQ(seen.networkErrors, 0);
  }
}

TEST_F(ESBTest, AWarningIsShownAndTheResultCallbackStillRunsWhileItIsUp) {
  TraceCapture trace;
  bool alertBeforeResult = false;
  Value data;
  ESB::send4(u"test.Echo", u"warn", nullptr, Value(makeFunction([&](Value d) {
               // The trace is read inside the callback, since a look afterwards could not tell
               // whether the warning or the result came first.
               alertBeforeResult = trace.contains(u"服务器消息:小心");
               data = d;
               ++seen.results;
             })));
  ASSERT_TRUE(waitForReport());
  EXPECT_TRUE(alertBeforeResult);
  EXPECT_EQ(data.toNumber(), 5);
}

TEST_F(ESBTest, AnEmptyAnswerClosesTheBusyIndicatorAndRunsNoCallback) {
  servers.useStub();
  // A body of no bytes with status 200 is an outcome of its own: neither a result nor a failure,
  // so no callback runs and no alert appears.
  servers.answer = [](const StubRequest&) { return StubAnswer{200, {}}; };
  TraceCapture trace;
  ESB::send3(Value(1), u"test.Echo", u"echo", Array::of({1}), resultCallback(), errorCallback(),
             networkCallback(1));
  EXPECT_TRUE(servers.busy->visible());
  ASSERT_TRUE(waitForBusyDown());
  // Absence can only be checked after a pause, as the indicator may come down before a late
  // callback would run.
  servers.runFor(50);
  EXPECT_EQ(seen.reports(), 0);
  EXPECT_FALSE(trace.contains(u"服务器消息:"));
  EXPECT_FALSE(trace.contains(AMF3::kNetworkFailure));
}

TEST_F(ESBTest, ANetworkFailureGoesToTheNetworkCallbackByItsArityOrElseToTheAlert) {
  // The settings still point at the port of the stopped server, so connections are refused and the
  // calls fail without waiting for a time-out.
  servers.stopServer();
  struct Case {
    int arity;  // -1: no network-error callback
  } cases[] = {{0}, {1}, {-1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arity);
    seen = {};
    TraceCapture trace;
    ESB::send3(Value(0), u"test.Echo", u"echo", Array::of({1}), resultCallback(), Value::null(),
               c.arity < 0 ? Value::null() : networkCallback(c.arity));
    // Here `seen` stays untouched, so the wait is on the alert instead of a report.
    if (c.arity < 0) {
      ASSERT_TRUE(servers.runUntil([&] { return trace.contains(AMF3::kNetworkFailure); }));
      EXPECT_FALSE(servers.busy->visible());
      EXPECT_EQ(seen.reports(), 0);
      continue;
    }
    ASSERT_TRUE(waitForReport());
    EXPECT_EQ(seen.networkErrors, 1);
    EXPECT_EQ(seen.results, 0);
    if (c.arity == 0) {
      EXPECT_FALSE(seen.networkText);
    } else {
      ASSERT_TRUE(seen.networkText);
      EXPECT_FALSE(seen.networkText->empty());
    }
    // The alert stands in for a missing callback and does not appear next to one.
    EXPECT_FALSE(trace.contains(AMF3::kNetworkFailure));
  }
  // The calls without a network-error callback (send and send4) end in the alert.
  TraceCapture trace;
  ESB::send4(u"test.Echo", u"echo", Array::of({1}), resultCallback());
  ESB::send(Value(3), u"test.Echo", u"echo", Array::of({1}), resultCallback());
  ASSERT_TRUE(servers.runUntil([&] {
    const std::u16string& t = trace.text();
    // Two alerts are required, one for each call. The second search starts one character after the
    // first hit, so a single alert cannot be counted twice.
    const auto first = t.find(AMF3::kNetworkFailure);
    return first != std::u16string::npos &&
           t.find(AMF3::kNetworkFailure, first + 1) != std::u16string::npos;
  }));
}

TEST_F(ESBTest, ATimeOutEndsInTheNetworkFailurePath) {
  servers.useStub(0.3);
  servers.answer = [](const StubRequest&) { return StubAnswer{200, emptyReply(), 1500}; };
  ESB::send3(Value(0), u"test.Echo", u"echo", Array::of({1}), resultCallback(), errorCallback(),
             networkCallback(1));
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(seen.networkErrors, 1);
  EXPECT_FALSE(servers.busy->visible());
  // About 0.3 s have passed by now, so another 1.5 s runs the loop beyond the moment the answer is
  // sent.
  servers.runFor(1500);  // the late answer, if any, changes nothing
  EXPECT_EQ(seen.reports(), 1);
}

TEST_F(ESBTest, AnAnswerThatIsNoReplyClosesTheBusyIndicatorAndEndsInTheNetworkFailurePath) {
  // A complete record followed by 0x01, the AMF3 null: the first value decodes, but bytes are left
  // over.
  std::vector<uint8_t> trailing = emptyReply();
  trailing.push_back(0x01);
  // Each row fails at a different step. In "truncated", 0x09 announces a text of four bytes and
  // one follows; "not a record" is a well-formed integer 5; "error status" has a body that would
  // be accepted with status 200.
  struct Case {
    const char* what;
    StubAnswer answer;
  } cases[] = {
      {"garbage", {200, {0x0A, 0xFF, 0xFF}}},     {"truncated", {200, {0x06, 0x09, 'a'}}},
      {"bytes after the value", {200, trailing}}, {"not a record", {200, {0x04, 0x05}}},
      {"error status", {500, emptyReply()}},
  };
  servers.useStub();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen = {};
    // The lambda refers to the loop's case, which is still there when the request arrives because
    // the report is awaited before the next round.
    servers.answer = [&c](const StubRequest&) { return c.answer; };
    ESB::send3(Value(0), u"test.Echo", u"echo", Array::of({1}), resultCallback(), errorCallback(),
               networkCallback(1));
    ASSERT_TRUE(waitForReport());
    EXPECT_EQ(seen.networkErrors, 1);
    // Even with an error callback present, a broken reply goes to the network callback, since no
    // server error text could be read.
    EXPECT_EQ(seen.results + seen.errors, 0);
  }
  // Without a network-error callback it is the alert.
  TraceCapture trace;
  servers.answer = [](const StubRequest&) { return StubAnswer{200, {0x0A, 0xFF}}; };
  ESB::send4(u"test.Echo", u"echo", Array::of({1}), resultCallback());
  ASSERT_TRUE(servers.runUntil([&] { return trace.contains(AMF3::kNetworkFailure); }));
  EXPECT_FALSE(servers.busy->visible());
}

TEST_F(ESBTest, TheBusyIndicatorComesDownAtTheFirstAnswerOfOverlappingCalls) {
  servers.useStub();
  servers.answer = [](const StubRequest& r) {
    const bool slow = Amf3::decode(r.body).value.get(u"methodName").toString() == u"slow";
    return StubAnswer{200, emptyReply(), slow ? 800 : 0};
  };
  // The slow call counts into its own Outcome, so waitForReport() reacts to the fast call alone.
  Outcome slow;
  ESB::send4(u"test.Echo", u"slow", nullptr, Value(makeFunction([&](Value) { ++slow.results; })));
  ESB::send4(u"test.Echo", u"fast", nullptr, resultCallback());
  EXPECT_TRUE(servers.busy->visible());
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(slow.results, 0);
  // The indicator does not count open calls: it is down although the slow answer is still about
  // 800 ms away.
  EXPECT_FALSE(servers.busy->visible());
  // The slow callback refers to the local `slow`, so the test must not end before that callback
  // has run.
  ASSERT_TRUE(servers.runUntil([&] { return slow.results == 1; }));
}

TEST_F(ESBTest, AnErrorRaisedInACallbackEndsThatCallbackOnly) {
  TraceCapture trace;
  servers.stopServer();
  ESB::send3(Value(0), u"test.Echo", u"echo", Array::of({1}), resultCallback(), Value::null(),
             Value(makeFunction([&]() {
               // The count goes up before the throw, so waitForReport() still sees that the
               // callback ran.
               ++seen.networkErrors;
               throw std::runtime_error("network callback broke");
             })));
  ASSERT_TRUE(waitForReport());
  EXPECT_TRUE(trace.contains(u"network callback broke"));
  // The callback's error ends up in the trace and does not turn into the network failure alert.
  EXPECT_FALSE(trace.contains(AMF3::kNetworkFailure));

  servers.useStub();
  servers.answer = [](const StubRequest&) { return StubAnswer{200, emptyReply()}; };
  seen = {};
  ESB::send4(u"test.Echo", u"echo", Array::of({1}), Value(makeFunction([&](Value) {
               ++seen.results;
               throw std::runtime_error("result callback broke");
             })));
  ASSERT_TRUE(waitForReport());
  EXPECT_TRUE(trace.contains(u"result callback broke"));

  // The bus goes on: the next call reports as usual.
  seen = {};
  ESB::send4(u"test.Echo", u"echo", Array::of({1}), resultCallback());
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(seen.results, 1);
}

TEST_F(ESBTest, ARequestThatCannotBeEncodedIsNotSentAndEndsInTheNetworkFailurePath) {
  servers.useStub();
  // A function has no AMF3 form, so encoding the arguments fails before there is anything to send.
  auto args = Array::of({Value(makeFunction([]() {}))});
  ESB::send3(Value(0), u"test.Echo", u"echo", args, resultCallback(), errorCallback(),
             networkCallback(1));
  EXPECT_EQ(seen.reports(), 0) << "nothing reports from inside the send";
  // The failure is reported from the loop, as a failed connection would be, so callers see the
  // same order of events either way.
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(seen.networkErrors, 1);
  EXPECT_TRUE(servers.requests().empty());
}

TEST_F(ESBTest, ACallHoldsNothingOfItsCallbacksOnceItHasReported) {
  // The token is captured by value, so it lives as long as some copy of the callback does, and the
  // weak pointer shows when the last copy is gone.
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  ESB::send4(u"test.Echo", u"echo", Array::of({1}),
             Value(makeFunction([token, this](Value) { ++seen.results; })));
  // With the test's own reference dropped and the temporary callback value destroyed, the pending
  // call is what keeps the token alive.
  token.reset();
  EXPECT_FALSE(watch.expired());  // the waiting call holds its callback
  ASSERT_TRUE(waitForReport());
  // The report arrives from inside the call's own handling, so the loop runs a little longer to
  // let the call finish and release its callbacks.
  servers.runFor(20);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
