/*
 * Checks the lesson-record service by sending real calls to an in-process server whose two methods
 * are replaced by small recorded handlers. The fixture starts that server, installs its settings
 * for the client and keeps a log of the calls, so a test can compare both what went out and what
 * came back. Results arrive asynchronously: each test starts a call and then runs the server until
 * the reply, or the expected alert text, appears. The failure tests wait on the trace instead,
 * because there the callback must not run.
 */
#include "teacher/perform/ClassService.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/ArrayList.h"
#include "platform/debug/Trace.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "server/rpc/CallAnswer.h"
#include "support/server/CallRecorder.h"
#include "support/server/InProcessServer.h"
#include "support/server/Reply.h"

namespace orvo::teacher::perform {
namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using tests::Reply;

// A tavelo-server whose two lesson-record methods are recorded stand-ins: "addClassPerform"
// answers its record with the id 31, "queryClassPerform" null for the lesson 12 and a record
// for any other, an error for the lesson 13.
class ClassServiceTest : public ::testing::Test {
 protected:
  // The handlers are set up while the server is being constructed. Both methods are added to the
  // table first and only then named to the recorder, which refers to them by path and name.
  ClassServiceTest()
      : server({"class-service", "class-service-upload-token-0123456789",
                [this](server::rpc::MethodTable& m) {
                  recorder.install(m, {});
                  const std::u16string path(ClassService::kClassPath);
                  m.add({path,
                         u"addClassPerform",
                         false,
                         {{server::rpc::ArgKind::Record}},
                         [](server::rpc::CallContext&, const Array& a) {
                           // The answer is a new record: every field sent is copied and the id is
                           // set last, so the reply holds 31 whatever id the caller may have
                           // passed.
                           auto saved = Record::make();
                           for (const auto& [k, v] : a.at(0).asRecord()->entries())
                             saved->set(k, v);
                           saved->set(u"id", Value(31));
                           return server::rpc::CallAnswer::ok(Value(saved));
                         }});
                  m.add({path,
                         u"queryClassPerform",
                         false,
                         {{server::rpc::ArgKind::Any, true}},
                         [](server::rpc::CallContext&, const Array& a) {
                           // The lesson id selects the outcome: 13 fails with a message, 12
                           // succeeds without a value, and others, such as 14 or 15, give the
                           // record with id 5.
                           const double id = a.at(0).toNumber();
                           if (id == 13) return server::rpc::CallAnswer::fail(u"无权访问");
                           if (id == 12) return server::rpc::CallAnswer::ok();
                           return server::rpc::CallAnswer::ok(
                               Value(Record::make({{u"id", Value(5)}, {u"good", Value(u"专心")}})));
                         }});
                  recorder.record(m, path, u"addClassPerform");
                  recorder.record(m, path, u"queryClassPerform");
                },
                false}) {
    framework::ArrayList::registerClassAlias();
    // The settings are taken from the running server, so this can only follow its construction.
    server.installSettings(server.appArguments());
  }
  // Outstanding work is finished while the recorder and the server still exist; members are
  // destroyed only after this body has run.
  ~ClassServiceTest() override { server.settle(); }

  bool wait(const Reply& r) {
    return server.runUntil([&] { return r.arrived(); });
  }
  // The most recent call with its arguments as text, or an empty string when nothing has been
  // recorded yet.
  std::string last() const {
    const auto calls = recorder.callsWithArguments();
    return calls.empty() ? "" : calls.back();
  }

  // Must stay declared before the server: the server's setup uses the recorder, and members are
  // constructed in this order and destroyed in reverse, so the recorder outlives the server.
  tests::CallRecorder recorder;
  tests::InProcessServer server;
};

// The recorded text pins the whole request: the fields keep the order they were given in, the
// empty content is sent rather than dropped, and whole numbers appear without a fraction.
TEST_F(ClassServiceTest, TheRecordGoesOutAsGivenAndComesBackWithItsId) {
  Reply saved;
  ClassService::addClassPerform(Value(Record::make({{u"content", Value(u"")},
                                                    {u"files", Value(u"k1,k2")},
                                                    {u"good", Value(u"A")},
                                                    {u"bad", Value(u"B")},
                                                    {u"other", Value(u"C")},
                                                    {u"uid", Value(2)},
                                                    {u"course_plan_id", Value(12)},
                                                    {u"course_id", Value(3)}})),
                                saved.callback());
  ASSERT_TRUE(wait(saved));
  EXPECT_EQ(last(),
            "orvo.teacher.perform.ClassService.addClassPerform [{\"content\":\"\",\"files\":"
            "\"k1,k2\",\"good\":\"A\",\"bad\":\"B\",\"other\":\"C\",\"uid\":2,\"course_plan_id\":"
            "12,\"course_id\":3}]");
  // The id was not part of the request, so finding 31 proves that the callback received the
  // server's record and not the one passed in.
  EXPECT_EQ(saved.value().get(u"id").toNumber(), 31);
  EXPECT_EQ(saved.value().get(u"good").toUtf8(), "A");
}

// Callers may hold the lesson id as text or as a floating number. Both the text 12 and the number
// 14.0 must leave as an integer, which the recorded kinds show and the argument text alone would
// not.
TEST_F(ClassServiceTest, TheLessonsRecordIsAskedForByItsIdAsAnInteger) {
  Reply none, found;
  ClassService::queryClassPerform(Value(u"12"), none.callback());
  ASSERT_TRUE(wait(none));
  EXPECT_EQ(last(), "orvo.teacher.perform.ClassService.queryClassPerform [12]");
  EXPECT_EQ(recorder.callsWithKinds().back(),
            "orvo.teacher.perform.ClassService.queryClassPerform int");
  // A lesson without a record is no error: the callback still runs, with null.
  EXPECT_TRUE(none.value().isNull());
  ClassService::queryClassPerform(Value(14.0), found.callback());
  ASSERT_TRUE(wait(found));
  EXPECT_EQ(recorder.callsWithKinds().back(),
            "orvo.teacher.perform.ClassService.queryClassPerform int");
  EXPECT_EQ(found.value().get(u"good").toUtf8(), "专心");
}

TEST_F(ClassServiceTest, TheHomePageReachesItByClassPathAndAServerErrorEndsInTheAlert) {
  // As the home page calls it: the lesson's auid and a callback, through the registry.
  const auto query = platform::value::ClassRegistry::global()
                         .findStatic(ClassService::kClassPath, u"queryClassPerform")
                         .asFunction();
  // The lookup goes by names only, so a missing registration would show up here and not at compile
  // time. The assertion stops the test before the empty function is called.
  ASSERT_TRUE(query);
  ASSERT_TRUE(platform::value::ClassRegistry::global()
                  .findStatic(ClassService::kClassPath, u"addClassPerform")
                  .isFunction());
  Reply found;
  const Value args[] = {Value(15), found.callback()};
  // Arguments are passed as a plain array in call order, the lesson first and the callback second;
  // 15 gets the ordinary record with id 5.
  query->apply(args);
  ASSERT_TRUE(wait(found));
  EXPECT_EQ(found.value().get(u"id").toNumber(), 5);

  // The capture begins before the call so that the alert's text cannot be missed.
  platform::debug::TraceCapture trace;
  bool ran = false;
  ClassService::queryClassPerform(Value(13),
                                  Value(platform::value::makeFunction([&ran] { ran = true; })));
  EXPECT_TRUE(server.runUntil([&] { return trace.contains(u"服务器消息:无权访问"); }));
  // Seeing the alert does not prove that the callback stays silent. Settling gives a late one time
  // to run before the flag is read.
  server.settle();
  EXPECT_FALSE(ran);
}

// With the server stopped before the call, the client reports a network failure, a different text
// from the server's own error above, and the callback is again left out.
TEST_F(ClassServiceTest, ANetworkFailureEndsInTheAlertWithoutAResult) {
  server.server().stop();
  platform::debug::TraceCapture trace;
  bool ran = false;
  ClassService::addClassPerform(Value(Record::make()),
                                Value(platform::value::makeFunction([&ran] { ran = true; })));
  EXPECT_TRUE(server.runUntil([&] { return trace.contains(u"网络请求失败"); }));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace orvo::teacher::perform
