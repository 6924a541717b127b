// The course types the course editor picks from.
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/account/AccountService.h"
#include "server/dao/Access.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::course {

namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;
using rpc::CallAnswer;

// loadCourseType(): {auid, name} of each course type of the institution the user works in,
// by id; an empty list for a user who is no active member there.
CallAnswer loadCourseType(rpc::CallContext& call, const Array&) {
  auto types = Array::make();
  const auto institution =
      account::AccountService::currentInstitution(call.db(), call.session()->userId);
  if (institution && dao::Access::canRead(call.session(), *institution)) {
    auto q = call.db().prepare("SELECT id, name FROM course_types WHERE org_id = ? ORDER BY id");
    q.bind(1, *institution);
    while (q.step())
      types->push(Value(Record::make({{u"auid", Value(q.int64(0))}, {u"name", Value(q.text(1))}})));
  }
  return CallAnswer::ok(rpc::ArrayCollection::of(types));
}

const rpc::MethodRegistration kLoadCourseType{
    {u"orvo.plim.backstage.course.CourseType", u"loadCourseType", true, {}, loadCourseType}};

}  // namespace

}  // namespace orvo::server::course
