// The manager's review of the institution's teachers and the institution's summary for the
// getting-started guide. Each answers the active manager of the institution it names only.
#include <optional>
#include <string>
#include <string_view>

#include "platform/value/Record.h"
#include "server/account/AccountService.h"
#include "server/account/Institutions.h"
#include "server/account/Teachers.h"
#include "server/course/Pupils.h"
#include "server/dao/ColumnValue.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/session/Session.h"

namespace orvo::server::account {

namespace {

namespace value = platform::value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;
using session::Membership;

constexpr char16_t kNotAllowed[] = u"无权访问";

// The institution an argument names when the caller is its active manager.
std::optional<int64_t> managedInstitution(const CallContext& call, const value::Value& id) {
  const auto institution = Institutions::idOf(id);
  if (!institution || call.session()->activeRoleIn(*institution) != Membership::kManager)
    return std::nullopt;
  return institution;
}

// getTeachers(org_id, filter): the institution's teachers in every state, those whose name
// holds the filter ("" or null for all).
CallAnswer getTeachers(CallContext& call, const value::Array& args) {
  const auto institution = managedInstitution(call, args.at(0));
  if (!institution) return CallAnswer::fail(kNotAllowed);
  const std::string filter = args.at(1).isString() ? args.at(1).toUtf8() : std::string();
  return CallAnswer::ok(Teachers::rows(call.db(), *institution, filter));
}

// Whether the review may move a membership from `from` to `to`: an active teacher only
// leaves ("过期"); any other is approved ("正常") or rejected ("审核不通过").
bool allowedMove(std::string_view from, std::string_view to) {
  if (from == Membership::kActive) return to == "过期";
  return to == Membership::kActive || to == "审核不通过";
}

// updateState(torg_id, state, teacher id): true once the teacher membership torg_id names is
// in the new state; false, nothing changed, when its present state does not allow the move
// (it changed meanwhile). An error for a membership that is not a teacher's of an institution
// the caller manages, a teacher id that is not the membership's user or an unknown word.
CallAnswer updateState(CallContext& call, const value::Array& args) {
  const std::string to = args.at(1).toUtf8();
  if (to != Membership::kActive && to != "审核不通过" && to != "过期")
    return CallAnswer::fail(u"状态无效：" + args.at(1).asString().substr(0, 16));
  const auto link = dao::ColumnValue::recordId(args.at(0));
  const auto teacher = dao::ColumnValue::recordId(args.at(2));
  if (!link || !teacher) return CallAnswer::fail(kNotAllowed);
  auto q = call.db().prepare(
      "SELECT user_id, institution_id, role, state FROM memberships WHERE id = ?");
  q.bind(1, *link);
  if (!q.step() || call.session()->activeRoleIn(q.int64(1)) != Membership::kManager)
    return CallAnswer::fail(kNotAllowed);
  if (q.text(2) != Membership::kTeacher || q.int64(0) != *teacher)
    return CallAnswer::fail(u"该成员不是本机构的这位老师");
  const std::string from = q.text(3);
  if (!allowedMove(from, to)) return CallAnswer::ok(value::Value(false));
  call.db()
      .prepare("UPDATE memberships SET state = ? WHERE id = ? AND state = ?")
      .bind(1, std::string_view(to))
      .bind(2, *link)
      .bind(3, std::string_view(from))
      .run();
  return CallAnswer::ok(value::Value(true));
}

int64_t count(db::Connection& db, const char* sql, int64_t institution) {
  auto q = db.prepare(sql);
  q.bind(1, institution);
  return q.step() ? q.int64(0) : 0;
}

// getOrganizationInfo(org_id): the counts of the institution's classes, classrooms, active
// teachers, courses and children in a class, with the teacher and student lists as
// getTeachers and getStudentsByOrgId answer them for no filter.
CallAnswer getOrganizationInfo(CallContext& call, const value::Array& args) {
  const auto institution = managedInstitution(call, args.at(0));
  if (!institution) return CallAnswer::fail(kNotAllowed);
  db::Connection& db = call.db();
  const value::Value students = course::Pupils::ofInstitution(db, *institution, "");
  const auto pupils = rpc::ArrayCollection::itemsOf(students);
  auto r = value::Record::make();
  r->set(u"clazzNum",
         value::Value(count(db, "SELECT COUNT(*) FROM clazzes WHERE org_id = ?", *institution)));
  r->set(u"classroomNum",
         value::Value(count(db, "SELECT COUNT(*) FROM classrooms WHERE org_id = ?", *institution)));
  r->set(u"teacherNum", value::Value(Teachers::activeCount(db, *institution)));
  r->set(u"courseNum",
         value::Value(
             count(db, "SELECT COUNT(*) FROM courses WHERE organization_id = ?", *institution)));
  // The children in a class now: the list also holds those taken out of every class.
  int64_t signedUp = 0;
  if (pupils)
    for (const value::Value& pupil : pupils->items)
      if (const auto names = rpc::ArrayCollection::itemsOf(pupil.get(u"clazzNames"));
          names && names->size() > 0)
        ++signedUp;
  r->set(u"studentNum", value::Value(signedUp));
  r->set(u"teachers", Teachers::rows(db, *institution, ""));
  r->set(u"students", students);
  return CallAnswer::ok(value::Value(r));
}

constexpr rpc::ArgDeclaration kId{ArgKind::Any, true};

const rpc::MethodRegistration kTeachers{{AccountService::kUserService,
                                         u"getTeachers",
                                         true,
                                         {kId, {ArgKind::Text, true, true}},
                                         getTeachers}};
const rpc::MethodRegistration kUpdateState{
    {AccountService::kUserService,
     u"updateState",
     true,
     {{ArgKind::Integer}, {ArgKind::Text}, {ArgKind::Integer}},
     updateState}};
const rpc::MethodRegistration kSummary{
    {AccountService::kUserService, u"getOrganizationInfo", true, {kId}, getOrganizationInfo}};

}  // namespace

}  // namespace orvo::server::account
