/*
 * Decides whether the signed-in user may act on a pupil or a homework task, and returns either the
 * ids the call needs or the error answer to send back. pupil() first settles the user and the
 * current institution, then looks for the child's sign-up in that institution. ownTask() goes by
 * the task's owner and its own institution instead.
 */
#include "server/teach/PupilAccess.h"

#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/CallContext.h"
#include "server/teach/TeachingAccess.h"

namespace orvo::server::teach {

using dao::Access;
using dao::ColumnValue;
using platform::value::Value;
using rpc::CallAnswer;

std::variant<int64_t, CallAnswer> PupilAccess::currentInstitution(rpc::CallContext& call) {
  if (!call.session()) return CallAnswer::fail(Access::kNotSignedIn);
  // The same choice as the sign-in's org_id.
  auto q = call.db().prepare(
      "SELECT m.institution_id FROM memberships m WHERE m.user_id = ?"
      " ORDER BY (m.institution_id = (SELECT default_institution_id FROM users WHERE id = ?))"
      " DESC, m.id LIMIT 1");
  // The comparison sorts the default institution first, and m.id orders the rest. With memberships
  // in 5 and then 8, a default of 8 picks 8, while a default of 9 matches neither and picks 5.
  q.bind(1, call.session()->userId).bind(2, call.session()->userId);
  // Only the one chosen row is tested: when it is refused, no other membership is tried.
  if (!q.step() || !Access::canRead(call.session(), q.int64(0)))
    return CallAnswer::fail(Access::kNotAllowed);
  return q.int64(0);
}

bool PupilAccess::isPupil(rpc::CallContext& call, int64_t child, int64_t institution) {
  auto q = call.db().prepare(
      "SELECT 1 FROM sign_ups WHERE baby_id = ? AND organization_id = ? AND clazz_id <> 0"
      " AND tag <> '1' LIMIT 1");
  q.bind(1, child).bind(2, institution);
  // A row means yes; several sign-ups of one child make no difference.
  return q.step();
}

std::variant<PupilAccess::Pupil, CallAnswer> PupilAccess::pupil(rpc::CallContext& call,
                                                                const Value& babyId,
                                                                const Value& userId) {
  if (auto refused = TeachingAccess::checkUser(call, userId)) return *refused;
  const auto org = currentInstitution(call);
  if (auto* refused = std::get_if<CallAnswer>(&org)) return *refused;
  const auto child = ColumnValue::recordId(babyId);
  if (!child || !isPupil(call, *child, std::get<int64_t>(org)))
    return CallAnswer::fail(Access::kNotAllowed);
  return Pupil{*child, std::get<int64_t>(org)};
}

std::variant<PupilAccess::Task, CallAnswer> PupilAccess::ownTask(rpc::CallContext& call,
                                                                 const Value& id) {
  // The app sends the id as its list gave it: a number, or a text of digits.
  const auto task = ColumnValue::institutionId(id);
  // The session is tested here because its userId is bound below.
  if (!task || !call.session()) return CallAnswer::fail(Access::kNotAllowed);
  auto q =
      call.db().prepare("SELECT org_id, content <> '' FROM baby_tasks WHERE id = ? AND uid = ?");
  q.bind(1, *task).bind(2, call.session()->userId);
  // Another teacher's task is refused like one that does not exist.
  if (!q.step() || !Access::canRead(call.session(), q.int64(0)))
    return CallAnswer::fail(Access::kNotAllowed);
  // A task counts as remarked once its content is not empty.
  return Task{*task, q.int64(1) != 0};
}

}  // namespace orvo::server::teach
