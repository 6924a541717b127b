// The lesson page's calls of "orvo.teacher.course.CourseService": every pupil of a lesson with
// what is recorded for them, and one pupil's entry.
#include "platform/value/Array.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/LessonPupils.h"
#include "server/teach/PerformRecords.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"

namespace orvo::server::teach {

namespace {

using platform::value::Array;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;
using Lesson = TeachingAccess::Lesson;

// queryAllClassStudent(course_plan_id, course_id, attend date, finish date): the lesson's
// pupils with hasWork and hasPerform. The lesson decides; the other arguments are not read.
CallAnswer queryAllClassStudent(CallContext& call, const Array& args) {
  const auto found = TeachingAccess::lesson(call, args.at(0));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  return CallAnswer::ok(LessonPupils::of(call.db(), std::get<Lesson>(found), {}));
}

// queryPerformByCoursePlanId(course_plan_id, baby_id): the pupil's PerformRecord of the
// lesson; null for an absence or nothing recorded.
CallAnswer queryPerformByCoursePlanId(CallContext& call, const Array& args) {
  const auto found = TeachingAccess::lesson(call, args.at(0));
  if (auto* refused = std::get_if<CallAnswer>(&found)) return *refused;
  const Lesson& lesson = std::get<Lesson>(found);
  const auto pupil = dao::ColumnValue::recordId(args.at(1));
  if (!pupil || !TeachingAccess::pupilOf(call, *pupil, lesson.institution))
    return CallAnswer::fail(dao::Access::kNotAllowed);
  const auto records =
      rpc::ArrayCollection::itemsOf(PerformRecords::select(call.db(),
                                                           "p.course_plan_id = ? AND p.baby_id = ?"
                                                           " AND p.absent = 0",
                                                           {lesson.id, *pupil}));
  return CallAnswer::ok(records && records->size() > 0 ? records->at(0) : Value::null());
}

const std::u16string kPath(Services::kCourseService);
const rpc::MethodRegistration kAllStudents{
    {kPath,
     u"queryAllClassStudent",
     true,
     {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}},
     queryAllClassStudent}};
const rpc::MethodRegistration kPerform{{kPath,
                                        u"queryPerformByCoursePlanId",
                                        true,
                                        {{ArgKind::Any}, {ArgKind::Any}},
                                        queryPerformByCoursePlanId}};

}  // namespace

}  // namespace orvo::server::teach
