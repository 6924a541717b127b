/*
 * Calls the course facade's static methods against an in-process server and checks what goes over
 * the wire and what comes back. The fixture registers one recorded method per operation, whose
 * answer a test may set beforehand; sent() then makes a call, waits for its reply and returns the
 * request as text, and kinds() gives the argument kinds of that same call. Further tests cover
 * server errors, network failures, the real query for today's lessons and calls by class path. The
 * signed-in user and the clock source are shared by the whole process, so the fixture sets both
 * and puts them back.
 */
#include "teacher/course/CourseService.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backstage/course/CoursePlan.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/system/OrvoSystem.h"
#include "platform/debug/Trace.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"
#include "support/server/CallRecorder.h"
#include "support/server/InProcessServer.h"
#include "support/server/Reply.h"
#include "teacher/user/UserService.h"

namespace orvo::teacher::course {
namespace {

using framework::ArrayList;
using platform::debug::TraceCapture;
using platform::system::LocalTime;
using platform::system::WallClock;
using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using tests::Reply;
using user::UserService;

// Each operation of the facade and the number of arguments the server takes.
const std::vector<std::pair<std::u16string, size_t>> kOperations = {
    {u"addDiay", 6},
    {u"addAbsent", 3},
    {u"queryAllStudents", 1},
    {u"queryClassStudent", 4},
    {u"queryAllClassStudent", 4},
    {u"queryTask", 3},
    {u"addTasks", 4},
    {u"queryPerformByCoursePlanId", 2},
    {u"queryWorkByBabyId", 3},
    {u"queryDiary", 1},
    {u"queryStudentsPerforms", 4},
    {u"saveRemark", 2},
    {u"focus", 2},
    {u"cancelFocus", 1},
    {u"addNotes", 3},
    {u"updateNotes", 2},
    {u"queryAllWorks", 2},
    {u"addWork", 10},
    {u"signUp", 6},
    {u"queryBabysByPhone", 1},
    {u"queryBabyByPhone", 2},
    {u"signUpSingle", 5},
};

// A tavelo-server with the demo data whose facade methods are stand-ins: each takes its
// number of arguments of any kind, is recorded, and answers what `answers` makes for it
// (null unless set; made on the server's thread). The lessons' "queryAll" is the real one,
// recorded. The device clock stands at 2026-03-12 10:00:00.
class CourseServiceTest : public ::testing::Test {
 protected:
  // The members are initialised in the order of their declaration, so the clock is fixed before
  // the server is built. Months count from 0 in LocalTime::make: (2026, 2, 12, 10) is the
  // "2026-03-12 10:00:00" that the expected requests contain.
  CourseServiceTest()
      : previousClock_(WallClock::setSource([] { return LocalTime::make(2026, 2, 12, 10); })),
        server({"facade", "facade-test-upload-token-0123456789",
                [this](server::rpc::MethodTable& m) {
                  // Runs while the server member is being built, so the recorder has to be
                  // declared before it.
                  recorder.install(
                      m, {{std::u16string(plim::backstage::course::CoursePlan::kClassPath),
                           u"queryAll"}});
                  for (const auto& [name, count] : kOperations) {
                    server::rpc::MethodDeclaration d;
                    d.classPath = std::u16string(CourseService::kClassPath);
                    d.methodName = name;
                    // The fixture merely fills in the app's user record and does not sign in on
                    // the server, so the calls must pass without a session.
                    d.needsSession = false;
                    // Taking any kind lets a wrongly converted argument through to the recorder,
                    // where a test can compare it, instead of having the server refuse the call.
                    d.args.assign(count, {server::rpc::ArgKind::Any, true});
                    // The name is copied into the handler, which runs long after this loop has
                    // ended.
                    d.handler = [this, name = name](server::rpc::CallContext&, const Array&) {
                      // Handlers run on the server's thread while tests set answers on their own.
                      // The lock is still held while the answer is made, so the function given to
                      // answer() must not call answer() itself: the mutex is not recursive.
                      std::lock_guard lock(mutex_);
                      const auto found = answers.find(name);
                      if (found == answers.end()) return server::rpc::CallAnswer::ok();
                      return found->second();
                    };
                    m.add(std::move(d));
                    recorder.record(m, CourseService::kClassPath, name);
                  }
                },
                true}) {
    ArrayList::registerClassAlias();
    server.installSettings(server.appArguments());
    server.useAppData();
    // The id is a number and the institution a text. The expected requests show the difference: 7
    // without quotes, "3" with them.
    UserService::currentUser = Value(Record::make({{u"id", Value(7)}, {u"org_id", Value(u"3")}}));
  }
  ~CourseServiceTest() override {
    // Calls still under way end first, while the user and the clock they may read are still in
    // place.
    server.settle();
    UserService::currentUser = Value::null();
    WallClock::setSource(std::move(previousClock_));
  }

  void answer(std::u16string name, std::function<server::rpc::CallAnswer()> make) {
    std::lock_guard lock(mutex_);
    // A second answer for the same operation replaces the first.
    answers[std::move(name)] = std::move(make);
  }
  // Runs `send` with a fresh callback, waits for it and answers what the server got.
  std::string sent(const std::function<void(const Value&)>& send, Reply& reply) {
    // Earlier calls are dropped, so the last one recorded belongs to this send.
    recorder.clear();
    send(reply.callback());
    // Not fatal, since a function with a result cannot use ASSERT. After a time-out the test goes
    // on with whatever was recorded, or with an empty string.
    EXPECT_TRUE(server.runUntil([&] { return reply.arrived(); }));
    const auto calls = recorder.callsWithArguments();
    return calls.empty() ? "" : calls.back();
  }
  std::string kinds() const {
    // Describes the latest recorded call, so it has to be read after sent() and before the next
    // one. The text up to the first blank is the operation and is cut off: what is left of a focus
    // call is "int,int".
    const auto k = recorder.callsWithKinds();
    return k.empty() ? "" : k.back().substr(k.back().find(' ') + 1);
  }

  // The order of these members matters: the clock source and the recorder have to exist before the
  // server, whose constructor uses both.
  WallClock::Source previousClock_;
  tests::CallRecorder recorder;
  tests::InProcessServer server;
  std::mutex mutex_;
  std::map<std::u16string, std::function<server::rpc::CallAnswer()>> answers;
};

// Wraps the items in an ArrayList; in a recorded request it appears as a plain JSON array.
Value list(std::initializer_list<Value> items) {
  return Value(ArrayList::make(Value(Array::of(items))));
}
Value pupil(int id) { return Value(Record::make({{u"baby_id", Value(id)}})); }

TEST_F(CourseServiceTest, EachOperationSendsItsArgumentsInOrderWithTheUserAndInstitution) {
  using S = CourseService;
  const Value none = Value::null();
  // Each case holds a call, the request it must become and the kinds of its arguments. Ids given
  // as whole-valued text or as doubles become ints, and a null text becomes "". A null time
  // becomes the present in queryTask, queryWorkByBabyId, queryStudentsPerforms and queryAllWorks,
  // hence the 10:00:00 of the fixed clock.
  const struct {
    std::function<void(const Value&)> send;
    const char* request;
    const char* kinds;
  } cases[] = {
      {[&](const Value& cb) {
         // The null pupil list goes out as an empty list, the text "11" and the double 5.0 as
         // ints. User 7 and institution "3" are added at the end, making six arguments out of
         // four.
         S::addDiay(none, Value(Record::make({{u"perform", Value(u"A")}})), Value(u"11"),
                    Value(5.0), cb);
       },
       "addDiay [[],{\"perform\":\"A\"},11,5,7,\"3\"]", "list,record,int,int,int,text"},
      {[&](const Value& cb) { S::addAbsent(list({pupil(1)}), Value(11), cb); },
       "addAbsent [[{\"baby_id\":1}],11,7]", "list,int,int"},
      {[&](const Value& cb) { S::queryAllStudents(cb); }, "queryAllStudents [7]", "int"},
      {[&](const Value& cb) {
         // The class queries send dates without a time of day: "2026-03-12 09:00:00" becomes
         // "2026-03-12". A null end becomes "" here and not the present time.
         S::queryClassStudent(Value(11), Value(u"4"), Value(u"2026-03-12 09:00:00"), none, cb);
       },
       "queryClassStudent [11,4,\"2026-03-12\",\"\"]", "int,int,text,text"},
      {[&](const Value& cb) {
         // A date that has no time of day is passed on as written, so "2026-3-2" is not padded
         // with zeros.
         S::queryAllClassStudent(Value(11.0), Value(4), Value(u"2026-3-2"),
                                 Value(u"2026-03-12 10:00"), cb);
       },
       "queryAllClassStudent [11,4,\"2026-3-2\",\"2026-03-12\"]", "int,int,text,text"},
      {[&](const Value& cb) { S::queryTask(none, none, cb); },
       "queryTask [7,\"\",\"2026-03-12 10:00:00\"]", "int,text,text"},
      {[&](const Value& cb) { S::queryTask(Value(u"画"), Value(u"2026-03-01 08:00:00"), cb); },
       "queryTask [7,\"画\",\"2026-03-01 08:00:00\"]", "int,text,text"},
      {[&](const Value& cb) {
         S::addTasks(list({pupil(1)}), list({Value(Record::make({{u"taskName", Value(u"t")}}))}),
                     Value(11), cb);
       },
       "addTasks [[{\"baby_id\":1}],[{\"taskName\":\"t\"}],11,7]", "list,list,int,int"},
      {[&](const Value& cb) { S::queryPerformByCoursePlanId(Value(11), Value(u"8"), cb); },
       "queryPerformByCoursePlanId [11,8]", "int,int"},
      {[&](const Value& cb) { S::queryWorkByBabyId(Value(8), none, cb); },
       "queryWorkByBabyId [8,7,\"2026-03-12 10:00:00\"]", "int,int,text"},
      {[&](const Value& cb) { S::queryDiary(Value(u"21"), cb); }, "queryDiary [\"21\"]", "text"},
      {[&](const Value& cb) { S::queryStudentsPerforms(Value(8), none, cb); },
       "queryStudentsPerforms [8,\"3\",\"2026-03-12 10:00:00\",2]", "int,text,text,int"},
      {[&](const Value& cb) {
         // A given time keeps its hours, unlike in the class queries. The closing 2 comes from the
         // facade, not from the caller, with or without a time.
         S::queryStudentsPerforms(Value(8), Value(u"2026-02-01 09:30:00"), cb);
       },
       "queryStudentsPerforms [8,\"3\",\"2026-02-01 09:30:00\",2]", "int,text,text,int"},
      {[&](const Value& cb) { S::saveRemark(Value(21.0), Value(u"好"), cb); },
       "saveRemark [21,\"好\"]", "int,text"},
      {[&](const Value& cb) { S::focus(Value(8), cb); }, "focus [8,7]", "int,int"},
      {[&](const Value& cb) { S::cancelFocus(Value(u"30"), cb); }, "cancelFocus [30]", "int"},
      {[&](const Value& cb) { S::addNotes(Value(8), Value(u"爱画画"), cb); },
       "addNotes [8,7,\"爱画画\"]", "int,int,text"},
      {[&](const Value& cb) { S::updateNotes(Value(40), Value(u"x"), cb); },
       "updateNotes [40,\"x\"]", "int,text"},
      {[&](const Value& cb) { S::queryAllWorks(none, cb); },
       "queryAllWorks [7,\"2026-03-12 10:00:00\"]", "int,text"},
      {[&](const Value& cb) {
         // The user and the institution are put in right after the lesson id and not at the end,
         // so eight arguments become ten and the texts move back by two places.
         S::addWork(Value(11), Value(u"t"), Value(u"c"), none, Value(u"1,2"), Value(u"g"),
                    Value(u"b"), Value(u"o"), cb);
       },
       "addWork [11,7,\"3\",\"t\",\"c\",\"\",\"1,2\",\"g\",\"b\",\"o\"]",
       "int,int,text,text,text,text,text,text,text,text"},
      {[&](const Value& cb) {
         // The user and the institution go in before the flag, which stays last.
         S::signUp(Value(u"13900000000"), list({pupil(8)}), Value(11), Value(true), cb);
       },
       "signUp [\"13900000000\",[{\"baby_id\":8}],11,7,\"3\",true]", "text,list,int,int,text,bool"},
      {[&](const Value& cb) { S::queryBabysByPhone(Value(u"13900000000"), cb); },
       "queryBabysByPhone [\"13900000000\"]", "text"},
      {[&](const Value& cb) { S::queryBabyByPhone(Value(u"13900000000"), Value(u"8"), cb); },
       "queryBabyByPhone [\"13900000000\",8]", "text,int"},
      {[&](const Value& cb) { S::signUpSingle(Value(u"13900000000"), Value(8), Value(11), cb); },
       "signUpSingle [\"13900000000\",8,11,7,\"3\"]", "text,int,int,int,text"},
  };
  for (const auto& c : cases) {
    // The cases share the lines below, so the trace names the request that failed.
    SCOPED_TRACE(c.request);
    Reply reply;
    EXPECT_EQ(sent(c.send, reply), std::string("orvo.teacher.course.CourseService.") + c.request);
    // The kinds are compared as well because a number may print as expected and still have been
    // sent as another kind.
    EXPECT_EQ(kinds(), c.kinds);
  }
}

TEST_F(CourseServiceTest, TheUserIdGoesOutAsTheSignedInRecordHoldsIt) {
  // The same id, now as text. It must arrive as "7" in quotes: the facade converts the ids its
  // callers pass, but not the one from the user record.
  UserService::currentUser = Value(Record::make({{u"id", Value(u"7")}, {u"org_id", Value(u"3")}}));
  Reply reply;
  EXPECT_EQ(sent([](const Value& cb) { CourseService::focus(Value(8), cb); }, reply),
            "orvo.teacher.course.CourseService.focus [8,\"7\"]");
  // Signed out, both go out as null; an id that is no number goes out as given.
  UserService::currentUser = Value::null();
  // A Reply that has already arrived would end the wait at once, so the second call needs its own.
  Reply again;
  EXPECT_EQ(sent([](const Value& cb) { CourseService::focus(Value(u"x"), cb); }, again),
            "orvo.teacher.course.CourseService.focus [\"x\",null]");
}

TEST_F(CourseServiceTest, RepliesReachTheCallbackUnchanged) {
  answer(u"addDiay", [] { return server::rpc::CallAnswer::ok(Value(true)); });
  answer(u"focus", [] {
    return server::rpc::CallAnswer::ok(Value(Record::make({{u"id", Value(9)}})));
  });
  // The server answers with its own collection type; the callback is expected to get an ArrayList,
  // which the cast further down checks.
  answer(u"queryTask", [] {
    return server::rpc::CallAnswer::ok(
        server::rpc::ArrayCollection::of(Array::of({Value(Record::make(
            {{u"taskName", Value(u"画太阳")}, {u"createTime", Value(u"2026-03-01 08:00:00")}}))})));
  });
  // A refused enrolment is a normal result that holds a text, not a server error, so it reaches
  // the callback like a success would.
  answer(u"signUp", [] { return server::rpc::CallAnswer::ok(Value(u"该宝贝已报名！")); });

  Reply diay, mark, tasks, refused, nothing;
  sent(
      [](const Value& cb) {
        CourseService::addDiay(list({pupil(1)}), Value(Record::make()), Value(1), Value(2), cb);
      },
      diay);
  EXPECT_TRUE(diay.value().isBool() && diay.value().asBool());
  sent([](const Value& cb) { CourseService::focus(Value(8), cb); }, mark);
  EXPECT_EQ(mark.value().get(u"id").toNumber(), 9);
  sent([](const Value& cb) { CourseService::queryTask(Value(), Value(), cb); }, tasks);
  const auto got = tasks.value().as<ArrayList>();
  ASSERT_TRUE(got);
  ASSERT_EQ(got->length(), 1);
  EXPECT_EQ(got->getItemAt(0).get(u"taskName").toUtf8(), "画太阳");
  sent(
      [](const Value& cb) {
        // Neither the one-digit number nor the empty list keeps the call from being sent: the
        // facade does not check them, so its callers have to.
        CourseService::signUp(Value(u"1"), list({}), Value(1), Value(false), cb);
      },
      refused);
  EXPECT_EQ(refused.value().toUtf8(), "该宝贝已报名！");
  // No answer is set for this operation. The callback still runs and gets null.
  sent([](const Value& cb) { CourseService::queryPerformByCoursePlanId(Value(1), Value(2), cb); },
       nothing);
  EXPECT_TRUE(nothing.value().isNull());
}

TEST_F(CourseServiceTest, AServerErrorEndsInTheAlertAndTheResultDoesNotRun) {
  answer(u"saveRemark", [] { return server::rpc::CallAnswer::fail(u"作业不存在"); });
  // The capture has to exist before the call, or the alert's trace could be missed.
  TraceCapture trace;
  bool ran = false;
  CourseService::saveRemark(Value(21), Value(u"好"),
                            Value(platform::value::makeFunction([&ran] { ran = true; })));
  EXPECT_TRUE(server.runUntil([&] { return trace.contains(u"服务器消息:作业不存在"); }));
  // Settling after the alert gives a result callback that comes late the chance to run before the
  // flag is checked.
  server.settle();
  EXPECT_FALSE(ran);
}

TEST_F(CourseServiceTest, ANetworkFailureGoesToTheCallersHandlerWhereAnOperationTakesOne) {
  // With the server gone, each call below fails on the network and not with a server error.
  server.server().stop();
  TraceCapture trace;
  int failures = 0, results = 0;
  const Value result(platform::value::makeFunction([&results] { ++results; }));
  const Value failed(platform::value::makeFunction([&failures](const Value&) { ++failures; }));
  // These five operations take a failure handler after the result. Reaching a count of five shows
  // that each of them passed its handler on.
  CourseService::queryAllStudents(result, failed);
  CourseService::queryClassStudent(Value(1), Value(1), Value(), Value(), result, failed);
  CourseService::queryAllClassStudent(Value(1), Value(1), Value(), Value(), result, failed);
  CourseService::queryStudentsPerforms(Value(1), Value(), result, failed);
  CourseService::queryAllWorks(Value(), result, failed);
  EXPECT_TRUE(server.runUntil([&] { return failures == 5; }));
  // Has to be checked before the focus call below, which puts this very text into the same
  // capture.
  EXPECT_FALSE(trace.contains(u"网络请求失败"));
  // Without a handler, and for the other operations, the bus's alert.
  CourseService::focus(Value(8), result);
  EXPECT_TRUE(server.runUntil([&] { return trace.contains(u"网络请求失败"); }));
  // Covers the five calls with a handler and the one without: a failed call does not run its
  // result.
  EXPECT_EQ(results, 0);
}

TEST_F(CourseServiceTest, TodaysLessonsAreTheLessonRecordsOfTheSignedInTeacher) {
  // The real lessons: the demo teacher signed in on the server's session.
  WallClock::setSource({});
  // Replaces the fixture's user 7 with the real record, so the expected request below takes its id
  // and institution from there.
  UserService::currentUser = server.signIn(server::demo::DemoData::kTeacherMobile);
  ASSERT_TRUE(UserService::currentUser.isRecord());
  // Empties the lesson cache, so that lessons kept from an earlier query cannot answer in place of
  // the server.
  plim::backstage::course::CoursePlan::dao()->unload();
  Reply lessons;
  recorder.clear();
  CourseService::queryCurrentCourse(lessons.callback());
  ASSERT_TRUE(server.runUntil([&] { return lessons.arrived(); }));
  // The day comes from the app's server time and not from the device clock, as the two may differ
  // around midnight.
  const auto today =
      Value(framework::system::OrvoSystem::getServerDateTime(u"yyyy-MM-dd")).toUtf8();
  const auto calls = recorder.callsWithArguments();
  ASSERT_FALSE(calls.empty());
  // The query has two conditions: attend_time starts with today's date, and org_id equals the
  // user's institution, sent as text. The operation's name and a list with the user's id follow.
  EXPECT_EQ(calls.back(),
            "orvo.plim.backstage.course.CoursePlan.queryAll [[[\"attend_time\",\"startsWith\",\"" +
                today + "\"],[\"org_id\",\"=\",\"" +
                UserService::currentUser.get(u"org_id").toUtf8() + "\"]],\"queryCurrentCourse\",[" +
                UserService::currentUser.get(u"id").toUtf8() + "],false]");
  const auto list = lessons.value().as<ArrayList>();
  ASSERT_TRUE(list);
  ASSERT_GT(list->length(), 0);
  // The items must arrive as CoursePlan objects; a plain record would make this cast null.
  const auto first = list->getItemAt(0).as<plim::backstage::course::CoursePlan>();
  ASSERT_TRUE(first);
  // The first ten characters of attend_time are its date, the part the query filters on.
  EXPECT_EQ(Value(first->attend_time().substr(0, 10)).toUtf8(), today);
}

TEST_F(CourseServiceTest, TheOperationsAreStaticsOfTheClassInTheRegistry) {
  const auto& registry = platform::value::ClassRegistry::global();
  for (const auto& [name, count] : kOperations)
    EXPECT_TRUE(registry.findStatic(CourseService::kClassPath, name).isFunction())
        << Value(name).toUtf8();
  // Asked for separately because it is not in kOperations: it goes out as CoursePlan's queryAll
  // and has no server method of its own name here.
  EXPECT_TRUE(registry.findStatic(CourseService::kClassPath, u"queryCurrentCourse").isFunction());
  // Called by path with the screen's arguments in order, as dynamic code calls it.
  Reply reply;
  const auto addDiay = registry.findStatic(CourseService::kClassPath, u"addDiay").asFunction();
  // Four arguments and the result callback. The server's count for the same operation is six: the
  // callback stays in the app, while the user and the institution are added.
  EXPECT_EQ(addDiay->arity(), 5);
  EXPECT_EQ(
      sent(
          [&](const Value& cb) {
            // The callback goes last, and the request must come out just as from a direct call,
            // with 7 and "3" added.
            const Value args[] = {list({pupil(3)}), Value(Record::make()), Value(11), Value(4), cb};
            addDiay->apply(args);
          },
          reply),
      "orvo.teacher.course.CourseService.addDiay [[{\"baby_id\":3}],{},11,4,7,\"3\"]");
}

}  // namespace
}  // namespace orvo::teacher::course
