// The signed-in user's own calls: the own rating, the profile update, the current
// institution, withdrawing an application and applying to another store. Every id a call
// names is checked against the session: a user id or teacher record that is not the caller's
// is an error and changes nothing; a membership that is not the caller's is answered false.
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/value/Record.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/account/Institutions.h"
#include "server/account/Memberships.h"
#include "server/cloud/CloudStore.h"
#include "server/db/Database.h"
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

const std::u16string kNotAllowed = u"无权访问";
constexpr char kPending[] = "未审核";
// What the app sends as the portrait of a user who has none.
constexpr char kNoPortrait[] = "images/register/head.png";

int64_t caller(const CallContext& call) { return call.session()->userId; }

// Whether `v` is a whole number equal to `expected`.
bool sameId(const value::Value& v, int64_t expected) {
  return v.isNumber() && v.toNumber() == static_cast<double>(expected);
}

// Whether `v` names the caller's own teacher record.
bool ownInfo(CallContext& call, const value::Value& v) {
  const auto info = AccountService::infoId(call.db(), caller(call));
  return info && sameId(v, *info);
}

// A whole number from `lo` to `hi`, given as a number or as its decimal text.
std::optional<int64_t> wholeIn(const value::Value& v, int64_t lo, int64_t hi) {
  if (!v.isNumber() && !v.isString()) return std::nullopt;
  if (v.isString()) {
    const std::string t = v.toUtf8();
    if (t.empty() || t.size() > 3) return std::nullopt;
    for (char c : t)
      if (c < '0' || c > '9') return std::nullopt;
  }
  const double d = v.toNumber();
  if (!std::isfinite(d) || std::trunc(d) != d || d < static_cast<double>(lo) ||
      d > static_cast<double>(hi))
    return std::nullopt;
  return static_cast<int64_t>(d);
}

// getTeacherInfo(user id): the caller's own rating with the profile it is shown beside.
CallAnswer teacherInfo(CallContext& call, const value::Array& args) {
  if (!sameId(args.at(0), caller(call))) return CallAnswer::fail(kNotAllowed);
  AccountService* accounts = call.accounts();
  if (accounts == nullptr) return CallAnswer::fail(u"服务器未开放登录");
  const value::Value user = accounts->userRecord(call.db(), caller(call));
  if (!user.isRecord()) return CallAnswer::ok();
  auto r = value::Record::make();
  r->set(u"icon", user.get(u"portrait"));
  for (const char16_t* key :
       {u"name", u"birthday", u"school", u"years", u"course", u"profile", u"org_name"})
    r->set(key, user.get(key).isUndefined() ? value::Value::null() : user.get(key));
  auto q = call.db().prepare(
      "SELECT star_level, pertinence, applicability, realization FROM teacher_ratings"
      " WHERE user_id = ?");
  q.bind(1, caller(call));
  const bool rated = q.step();
  const char16_t* levels[] = {u"starLevel", u"pertinence_starLevel", u"applicability_starLevel",
                              u"realization_starLevel"};
  for (int i = 0; i < 4; ++i) r->set(levels[i], value::Value(rated ? q.real(i) : 0.0));
  return CallAnswer::ok(value::Value(r));
}

// The checked column values of a profile change; `fits` is false when a value does not.
struct ProfileChange {
  bool fits = true;
  std::vector<std::pair<const char*, value::Value>> columns;  // column, SQL value (text/int)
};

ProfileChange readChange(const value::Record& changes) {
  ProfileChange out;
  const auto text = [](const value::Value& v) -> std::optional<std::string> {
    if (!v.isString()) return std::nullopt;
    return v.toUtf8();
  };
  for (const auto& [key, v] : changes.entries()) {
    if (key == u"name" || key == u"course") {
      // A teacher record keeps a name and the courses taught, as registration has them.
      const auto t = text(v);
      if (!t || AccountService::trimmed(*t).empty()) return {false, {}};
      out.columns.emplace_back(key == u"name" ? "name" : "course",
                               value::Value(AccountService::trimmed(*t)));
    } else if (key == u"school" || key == u"profile") {
      const auto t = text(v);
      if (!t) return {false, {}};
      out.columns.emplace_back(key == u"school" ? "school" : "profile",
                               value::Value(key == u"school" ? AccountService::trimmed(*t) : *t));
    } else if (key == u"sex") {
      const auto sex = wholeIn(v, 0, 1);
      if (!sex) return {false, {}};
      out.columns.emplace_back("sex", value::Value(*sex));
    } else if (key == u"years") {
      const auto years = wholeIn(v, 0, AccountService::kMaxYears);
      if (!years) return {false, {}};
      out.columns.emplace_back("years", value::Value(*years));
    } else if (key == u"birthday") {
      const auto t = text(v);
      const auto day = t ? AccountService::dayOf(*t) : std::nullopt;
      if (!day) return {false, {}};
      out.columns.emplace_back("birthday", value::Value(*day));
    } else if (key == u"portrait") {
      if (v.isNullish()) {
        out.columns.emplace_back("portrait", value::Value::null());
        continue;
      }
      const auto t = text(v);
      if (!t) return {false, {}};
      if (t->empty() || *t == kNoPortrait) {
        out.columns.emplace_back("portrait", value::Value::null());
      } else if (cloud::CloudStore::validKey(*t)) {
        out.columns.emplace_back("portrait", value::Value(*t));
      } else {
        return {false, {}};
      }
    }
    // Any other key (the role, the state, the institution, a password) is not the
    // profile's: it is left as it is.
  }
  return out;
}

// updateUserInfo(info_id, changes): the caller's profile keys after the change, or null,
// storing nothing, when a value does not fit.
CallAnswer updateUserInfo(CallContext& call, const value::Array& args) {
  if (!ownInfo(call, args.at(0))) return CallAnswer::fail(kNotAllowed);
  const auto changes = args.at(1).asRecord();
  if (!changes) return CallAnswer::ok();
  const ProfileChange change = readChange(*changes);
  if (!change.fits) return CallAnswer::ok();
  for (const auto& [column, v] : change.columns) {
    auto q = call.db().prepare(std::string("UPDATE users SET ") + column + " = ? WHERE id = ?");
    if (v.isNull()) {
      q.bindNull(1);
    } else if (v.isString()) {
      q.bind(1, v.toUtf8());
    } else {
      q.bind(1, static_cast<int64_t>(v.toNumber()));
    }
    q.bind(2, caller(call)).run();
  }
  return CallAnswer::ok(AccountService::profileRecord(call.db(), caller(call)));
}

// setDefaultOrg(info_id, membership id): true once the caller's own membership, in any
// state, is the one the next sign-in answers for; false for any other membership.
CallAnswer setDefaultOrg(CallContext& call, const value::Array& args) {
  if (!ownInfo(call, args.at(0))) return CallAnswer::fail(kNotAllowed);
  const auto link = Memberships::find(call.db(), static_cast<int64_t>(args.at(1).toNumber()));
  if (!link || link->userId != caller(call)) return CallAnswer::ok(value::Value(false));
  call.db()
      .prepare("UPDATE users SET default_institution_id = ? WHERE id = ?")
      .bind(1, link->institutionId)
      .bind(2, caller(call))
      .run();
  return CallAnswer::ok(value::Value(true));
}

// managerLeave(membership id, org_id): true once the caller's own application awaiting
// review in that institution is withdrawn, and with a manager application the store it
// opened, while nobody else belongs to it. False otherwise: an active, rejected or expired
// membership is never left this way.
CallAnswer managerLeave(CallContext& call, const value::Array& args) {
  const auto link = Memberships::find(call.db(), static_cast<int64_t>(args.at(0).toNumber()));
  const auto org = Institutions::idOf(args.at(1));
  if (!link || !org || link->userId != caller(call) || link->institutionId != *org ||
      link->state != kPending)
    return CallAnswer::ok(value::Value(false));
  call.db().prepare("DELETE FROM memberships WHERE id = ?").bind(1, link->id).run();
  if (link->founded && link->role == Membership::kManager) {
    auto others = call.db().prepare("SELECT 1 FROM memberships WHERE institution_id = ?");
    others.bind(1, link->institutionId);
    if (!others.step())
      call.db().prepare("DELETE FROM institutions WHERE id = ?").bind(1, link->institutionId).run();
  }
  return CallAnswer::ok(value::Value(true));
}

// An application to an existing institution as teacher (manager false) or manager: the
// membership id, or the refusal.
std::variant<int64_t, std::u16string> applyTo(CallContext& call, const value::Value& org,
                                              bool manager) {
  const auto id = Institutions::idOf(org);
  const auto found = id ? Institutions::find(call.db(), *id) : std::nullopt;
  if (!found) return u"该机构不存在！";
  const auto existing = Memberships::find(call.db(), caller(call), found->id);
  if (existing && existing->state == Membership::kActive) return u"您已是该机构成员！";
  if (existing && existing->state == kPending) return u"您已申请过该机构！";
  if (!manager && found->managerId == 0) return u"该机构还没有店长，暂不能加入！";
  if (manager && (found->managerId != 0 || found->pendingManagerId != 0))
    return u"该机构已有店长！";
  if (existing) {
    // A rejected or expired membership becomes the new application.
    call.db()
        .prepare("UPDATE memberships SET role = ?, state = ?, founded = 0 WHERE id = ?")
        .bind(1, manager ? Membership::kManager : Membership::kTeacher)
        .bind(2, kPending)
        .bind(3, existing->id)
        .run();
    return existing->id;
  }
  call.db()
      .prepare("INSERT INTO memberships (user_id, institution_id, role, state) VALUES (?, ?, ?, ?)")
      .bind(1, caller(call))
      .bind(2, found->id)
      .bind(3, manager ? Membership::kManager : Membership::kTeacher)
      .bind(4, kPending)
      .run();
  return call.db().lastInsertId();
}

// A manager application with a new store described by the institution form.
std::variant<int64_t, std::u16string> applyWithStore(CallContext& call, const value::Value& form) {
  const StoreFields store = StoreFields::of(form);
  const int64_t user = caller(call);
  const auto ownLogo = [&](int64_t file) {
    auto q = call.db().prepare("SELECT 1 FROM files WHERE id = ? AND owner_user_id = ?");
    q.bind(1, file).bind(2, user);
    return q.step();
  };
  if (auto problem = Institutions::refuseNewStore(call.db(), store, ownLogo)) return *problem;
  const int64_t institution = Institutions::create(call.db(), store);
  call.db()
      .prepare(
          "INSERT INTO memberships (user_id, institution_id, role, state, founded)"
          " VALUES (?, ?, ?, ?, 1)")
      .bind(1, user)
      .bind(2, institution)
      .bind(3, Membership::kManager)
      .bind(4, kPending)
      .run();
  return call.db().lastInsertId();
}

// applyManagerOrTeacher(org_id, uid, info_id, "0"/"1", changeDefaultOrg) or
// applyManagerOrTeacher(store form, uid, info_id, changeDefaultOrg): the new membership
// awaiting review, or a refusal text. changeDefaultOrg true makes it the current one.
CallAnswer applyManagerOrTeacher(CallContext& call, const value::Array& args) {
  if (!sameId(args.at(1), caller(call)) || !ownInfo(call, args.at(2)))
    return CallAnswer::fail(kNotAllowed);
  const bool withStore = args.at(0).isRecord();
  const value::Value role = withStore ? value::Value() : args.at(3);
  const value::Value makeDefault = withStore ? args.at(3) : args.at(4);
  if (!makeDefault.isBool() || (withStore && args.size() > 4) ||
      (!withStore && (!role.isString() || (role.toUtf8() != "0" && role.toUtf8() != "1"))))
    return CallAnswer::fail(u"参数错误");
  const auto outcome = withStore ? applyWithStore(call, args.at(0))
                                 : applyTo(call, args.at(0), role.toUtf8() == "1");
  if (const auto* text = std::get_if<std::u16string>(&outcome))
    return CallAnswer::ok(value::Value(*text));
  const int64_t membership = std::get<int64_t>(outcome);
  if (makeDefault.asBool()) {
    const auto link = Memberships::find(call.db(), membership);
    call.db()
        .prepare("UPDATE users SET default_institution_id = ? WHERE id = ?")
        .bind(1, link->institutionId)
        .bind(2, caller(call))
        .run();
  }
  return CallAnswer::ok(Memberships::record(call.db(), membership));
}

const rpc::MethodRegistration kTeacherInfo{
    {AccountService::kUserService, u"getTeacherInfo", true, {{ArgKind::Integer}}, teacherInfo}};
const rpc::MethodRegistration kUpdateUserInfo{{AccountService::kUserService,
                                               u"updateUserInfo",
                                               true,
                                               {{ArgKind::Integer}, {ArgKind::Record}},
                                               updateUserInfo}};
const rpc::MethodRegistration kSetDefaultOrg{{AccountService::kUserService,
                                              u"setDefaultOrg",
                                              true,
                                              {{ArgKind::Integer}, {ArgKind::Integer}},
                                              setDefaultOrg}};
const rpc::MethodRegistration kManagerLeave{{AccountService::kUserService,
                                             u"managerLeave",
                                             true,
                                             {{ArgKind::Integer}, {ArgKind::Any}},
                                             managerLeave}};
const rpc::MethodRegistration kApply{{AccountService::kUserService,
                                      u"applyManagerOrTeacher",
                                      true,
                                      {{ArgKind::Any},
                                       {ArgKind::Integer},
                                       {ArgKind::Integer},
                                       {ArgKind::Any, true},
                                       {ArgKind::Any, true, true}},
                                      applyManagerOrTeacher}};

}  // namespace

}  // namespace orvo::server::account
