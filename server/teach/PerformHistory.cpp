// "queryStudentsPerforms" of "orvo.teacher.course.CourseService": a pupil's performance
// entries in one institution, newest first, page by page.
#include "platform/value/Array.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/teach/PageKey.h"
#include "server/teach/PerformRecords.h"
#include "server/teach/Services.h"
#include "server/teach/TeachingAccess.h"

namespace orvo::server::teach {

namespace {

using platform::value::Array;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

// The one selection of the fourth argument the app sends: entries, not absences.
constexpr int kEntries = 2;

constexpr const char* kWhere = "p.baby_id = ? AND p.org_id = ? AND p.absent = 0 AND p.dateline < ?";

// queryStudentsPerforms(baby_id, org id, endDate, 2): the pupil's entries in the institution
// recorded before endDate, newest first, a page at a time (PageKey).
CallAnswer queryStudentsPerforms(CallContext& call, const Array& args) {
  if (!args.at(3).isNumber() || args.at(3).toNumber() != kEntries)
    return CallAnswer::fail(u"参数错误：第4个参数应为2");
  const auto org = TeachingAccess::institution(call, args.at(1));
  if (auto* refused = std::get_if<CallAnswer>(&org)) return *refused;
  const int64_t institution = std::get<int64_t>(org);
  const auto pupil = dao::ColumnValue::recordId(args.at(0));
  if (!pupil || !TeachingAccess::pupilOf(call, *pupil, institution))
    return CallAnswer::fail(dao::Access::kNotAllowed);
  const auto end = PageKey::bound(args.at(2));
  if (!end) return CallAnswer::fail(u"参数错误：第3个参数应为时间");

  auto last = call.db().prepare(std::string("SELECT p.dateline FROM performs p WHERE ") + kWhere +
                                " ORDER BY p.dateline DESC LIMIT 1 OFFSET ?");
  last.bind(1, *pupil).bind(2, institution).bind(3, *end).bind(4, PageKey::kPageSize - 1);
  const std::string from = last.step() ? last.text(0) : std::string();
  return CallAnswer::ok(PerformRecords::select(
      call.db(), std::string(kWhere) + " AND p.dateline >= ?", {*pupil, institution, *end, from}));
}

const rpc::MethodRegistration kHistory{
    {std::u16string(Services::kCourseService),
     u"queryStudentsPerforms",
     true,
     {{ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}, {ArgKind::Any}},
     queryStudentsPerforms}};

}  // namespace

}  // namespace orvo::server::teach
