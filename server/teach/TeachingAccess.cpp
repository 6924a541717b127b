/*
 * Turns the ids named in a call into checked rows, refusing with one and the same error whatever
 * the session may not reach. lessonOf chains the user, institution and lesson checks. The Lesson
 * it yields supplies the institution and class that pupils and allInClass compare against
 * sign_ups. No state is kept between calls, and lessonRecord, recordOfLesson, pupilOf, pupils and
 * allInClass do not look at the session, so their institution or lesson must come from an earlier
 * check.
 */
#include "server/teach/TeachingAccess.h"

#include <algorithm>

#include "platform/value/Array.h"
#include "platform/value/Utf.h"
#include "server/dao/Access.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"

namespace orvo::server::teach {

using dao::Access;
using dao::ColumnValue;
using platform::value::Value;
using rpc::CallAnswer;

// An empty result means the check passed. The session is tested first because the last comparison
// dereferences it.
std::optional<CallAnswer> TeachingAccess::checkUser(rpc::CallContext& call, const Value& userId) {
  const auto id = ColumnValue::institutionId(userId);
  if (!call.session() || !id || *id != call.session()->userId)
    return CallAnswer::fail(Access::kNotAllowed);
  return std::nullopt;
}

std::variant<int64_t, CallAnswer> TeachingAccess::institution(rpc::CallContext& call,
                                                              const Value& orgId) {
  const auto id = ColumnValue::institutionId(orgId);
  if (!id || !Access::canRead(call.session(), *id)) return CallAnswer::fail(Access::kNotAllowed);
  return *id;
}

std::variant<TeachingAccess::Lesson, CallAnswer> TeachingAccess::lesson(rpc::CallContext& call,
                                                                        const Value& id) {
  const auto auid = ColumnValue::recordId(id);
  if (!auid) return CallAnswer::fail(Access::kNotAllowed);
  auto q = call.db().prepare("SELECT org_id, class_id, clazz_id FROM course_plans WHERE auid = ?");
  q.bind(1, *auid);
  // A lesson that does not exist is refused like one of another institution, so that the
  // answer tells nothing about other institutions' ids.
  if (!q.step() || !Access::canRead(call.session(), q.int64(0)))
    return CallAnswer::fail(Access::kNotAllowed);
  // The order follows both the SELECT and the fields of Lesson: class_id fills course and clazz_id
  // fills clazz. Swapping them would still compile.
  return Lesson{*auid, q.int64(0), q.int64(1), q.int64(2)};
}

std::variant<TeachingAccess::Lesson, CallAnswer> TeachingAccess::lessonOf(rpc::CallContext& call,
                                                                          const Value& id,
                                                                          const Value& userId,
                                                                          const Value* orgId) {
  if (auto refused = checkUser(call, userId)) return *refused;
  if (orgId) {
    const auto org = institution(call, *orgId);
    if (auto* refused = std::get_if<CallAnswer>(&org)) return *refused;
    auto found = lesson(call, id);
    // Both checks can pass for different institutions: a user active in 3 and 8 who names 3 with a
    // lesson of 8 is refused here. When lesson() failed, ok is null and its error is returned as
    // it is.
    if (auto* ok = std::get_if<Lesson>(&found); ok && ok->institution != std::get<int64_t>(org))
      return CallAnswer::fail(Access::kNotAllowed);
    return found;
  }
  return lesson(call, id);
}

namespace {

// Reads columns by position, so both SELECTs on class_performs must keep the same column order,
// and q must stand on a row.
TeachingAccess::LessonRecord recordOf(const db::Statement& q) {
  return {q.int64(0), q.int64(1), platform::value::fromUtf8(q.text(2)),
          platform::value::fromUtf8(q.text(3)), platform::value::fromUtf8(q.text(4))};
}

}  // namespace

std::variant<TeachingAccess::LessonRecord, CallAnswer> TeachingAccess::lessonRecord(
    rpc::CallContext& call, const Value& id, int64_t institution) {
  const auto recordId = ColumnValue::recordId(id);
  if (!recordId) return CallAnswer::fail(Access::kNotAllowed);
  // With the institution in the WHERE clause, a record of another institution gets the same answer
  // as an id that does not exist.
  auto q = call.db().prepare(
      "SELECT id, course_plan_id, good, bad, other FROM class_performs WHERE id = ? AND org_id = "
      "?");
  q.bind(1, *recordId).bind(2, institution);
  if (!q.step()) return CallAnswer::fail(Access::kNotAllowed);
  return recordOf(q);
}

std::optional<TeachingAccess::LessonRecord> TeachingAccess::recordOfLesson(rpc::CallContext& call,
                                                                           int64_t lesson) {
  auto q = call.db().prepare(
      "SELECT id, course_plan_id, good, bad, other FROM class_performs WHERE course_plan_id = ?");
  q.bind(1, lesson);
  if (!q.step()) return std::nullopt;
  return recordOf(q);
}

bool TeachingAccess::pupilOf(rpc::CallContext& call, int64_t pupil, int64_t institution) {
  auto q =
      call.db().prepare("SELECT 1 FROM sign_ups WHERE baby_id = ? AND organization_id = ? LIMIT 1");
  q.bind(1, pupil).bind(2, institution);
  return q.step();
}

std::variant<std::vector<int64_t>, CallAnswer> TeachingAccess::pupils(rpc::CallContext& call,
                                                                      const Value& babys,
                                                                      int64_t institution) {
  const auto items = rpc::ArrayCollection::itemsOf(babys);
  if (!items) return CallAnswer::fail(u"参数错误：学生应为列表");
  // Entries are counted before repeats are dropped, so 501 entries naming one pupil are refused.
  if (items->size() > kMaxPupils) return CallAnswer::fail(u"参数错误：学生过多");
  std::vector<int64_t> out;
  for (const Value& item : items->items) {
    const auto id = item.isRecord() ? ColumnValue::recordId(item.get(u"baby_id")) : std::nullopt;
    if (!id) return CallAnswer::fail(u"参数错误：学生无效");
    if (!pupilOf(call, *id, institution)) return CallAnswer::fail(Access::kNotAllowed);
    // Keeps the first occurrence: ids 7, 9, 7 give 7, 9. An empty list gives an empty vector, not
    // an error, so a caller that needs pupils must test for that.
    if (std::find(out.begin(), out.end(), *id) == out.end()) out.push_back(*id);
  }
  return out;
}

bool TeachingAccess::allInClass(rpc::CallContext& call, const Lesson& lesson,
                                const std::vector<int64_t>& pupils) {
  // A lesson whose clazz is 0 matches no sign-up, so pupils without a class are not taken for
  // classmates.
  auto q = call.db().prepare(
      "SELECT 1 FROM sign_ups WHERE baby_id = ? AND clazz_id = ? AND clazz_id <> 0"
      " AND organization_id = ? AND tag <> '1' LIMIT 1");
  for (int64_t pupil : pupils) {
    q.reset();
    q.bind(1, pupil).bind(2, lesson.clazz).bind(3, lesson.institution);
    if (!q.step()) return false;
  }
  // Also reached for an empty list, which addTasks rules out beforehand.
  return true;
}

}  // namespace orvo::server::teach
