/*
 * Sets up the world the course tests run in: an in-process server with demo data, the app pointed
 * at it and a signed-in user. The constructor installs the recorder and one extra method in the
 * server's method table, unloads the DAOs, signs in and then empties the record, so a test starts
 * from its own first call. The signed-in user lives in the static UserService::currentUser, shared
 * by the whole process, so the destructor settles the server and then sets it back to null.
 */
#include "CourseServer.h"

#include <stdexcept>

#include "backstage/course/Classroom.h"
#include "backstage/course/Clazz.h"
#include "backstage/course/Course.h"
#include "backstage/course/CoursePlan.h"
#include "backstage/course/SignUp.h"
#include "framework/ArrayList.h"
#include "framework/db/CacheAllDao.h"
#include "framework/db/Info.h"
#include "platform/value/Array.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityMethod.h"
#include "server/demo/DemoData.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "teacher/user/UserService.h"

namespace orvo::plim::backstage::course::test {

using platform::value::Array;
using platform::value::Value;

namespace {

// Pairs of class path and method name that the recorder is installed for. CourseTest compares the
// tail of the record with these names, for instance updateReturnMapData followed by getForFlash
// after an update, so dropping a pair here can break such a check.
std::vector<std::pair<std::u16string, std::u16string>> recorded() {
  std::vector<std::pair<std::u16string, std::u16string>> out = {
      {u"orvo.framework.db.Dao", u"getUniqueForFlash"},
      {u"orvo.framework.db.Dao", u"addReturnData"},
      {u"orvo.framework.db.Dao", u"updateReturnMapData"},
      {u"orvo.framework.db.Dao", u"delete"},
      {u"orvo.framework.db.Dao", u"getForFlash"},
  };
  const std::u16string plan(CoursePlan::kClassPath);
  for (const char16_t* m : {u"queryAll", u"add", u"_update", u"adds", u"getCoursesForTeacher"})
    out.emplace_back(plan, m);
  out.emplace_back(std::u16string(Course::kClassPath), u"queryAll");
  out.emplace_back(std::u16string(Clazz::kClassPath), u"queryAll");
  out.emplace_back(std::u16string(Clazz::kClassPath), u"getCoursesAndStudents");
  out.emplace_back(std::u16string(Classroom::kClassPath), u"queryAll");
  out.emplace_back(std::u16string(Classroom::kClassPath), u"updateReturnData");
  out.emplace_back(std::u16string(SignUp::kClassPath), u"myAdd");
  out.emplace_back(std::u16string(SignUp::kClassPath), u"getStudentsByOrgId");
  return out;
}

server::rpc::CallAnswer shortRecord(server::rpc::CallContext& call, const Array&) {
  return server::dao::EntityMethod::with(
      call, CoursePlan::kClassPath, [](server::dao::EntityCalls& calls) {
        auto answer = calls.query(Value::null());
        const auto items = server::rpc::ArrayCollection::itemsOf(answer.data);
        // An answer without a list or without rows goes back as the query gave it, so at(0) below
        // is reached only with a first row present.
        if (!items || items->empty()) return answer;
        auto first = items->at(0).asArray();
        // The row is shortened in place through the shared pointer, then wrapped alone in a new
        // collection that replaces the queried one.
        first->items.pop_back();
        answer.data = server::rpc::ArrayCollection::of(Array::of({Value(first)}));
        return answer;
      });
}

}  // namespace

Value listOf(std::initializer_list<Value> items) {
  return Value(framework::ArrayList::make(Value(Array::of(items))));
}

// The method table callback uses the recorder through the captured this. The header declares
// recorder before server, so it is constructed first and destroyed last; keep that order.
CourseServer::CourseServer()
    : server(
          {"course", "course-test-upload-token-0123456789",
           [this](server::rpc::MethodTable& m) {
             recorder.install(m, recorded());
             m.add({std::u16string(CoursePlan::kClassPath), u"shortRecord", true, {}, shortRecord});
           },
           true}) {
  framework::ArrayList::registerClassAlias();
  server.installSettings(server.appArguments());
  server.useAppData();
  for (const auto& d : {framework::db::Info::dao(), CoursePlan::dao(), Course::dao(), Clazz::dao(),
                        Classroom::dao(), SignUp::dao()})
    d->unload();
  signInAs(server::demo::DemoData::kManagerMobile);
  // Signing in may itself make recorded calls, so the record is emptied last.
  recorder.clear();
}

CourseServer::~CourseServer() {
  // Pending work finishes while the user is still set; clearing the user first could leave a late
  // answer without one.
  settle();
  teacher::user::UserService::currentUser = Value::null();
}

void CourseServer::signInAs(const char* mobile) {
  const Value user = server.signIn(mobile);
  // Failing here stops the test at once, and currentUser keeps its former value because it is
  // assigned only after the check.
  if (!user.isRecord()) throw std::runtime_error("the demo account cannot sign in");
  teacher::user::UserService::currentUser = user;
}

}  // namespace orvo::plim::backstage::course::test
