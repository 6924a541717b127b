// Registration (a new account, or the teacher record of an account without one) and the
// password reset. Both roads of a new account and the reset need the proof a correct SMS
// code gave this client; the teacher record needs the account's own session. A refusal is a
// text in the reply's data and stores nothing.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "server/account/AccountService.h"
#include "server/account/CodeProofs.h"
#include "server/account/Institutions.h"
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

CallAnswer refuse(std::u16string text) { return CallAnswer::ok(value::Value(std::move(text))); }

// The teacher record's fields, checked.
struct Profile {
  std::string name, school, course, profile;
  int64_t sex = 0, years = 0, birthday = 0;
  bool manager = false;
};

// args: phone, digest, name, sex, birthday, school, years, is_manager, org, course, profile,
// testPhone. Answers the refusal, or nullopt with `out` filled.
std::optional<std::u16string> readProfile(const value::Array& args, Profile& out) {
  out.name = AccountService::trimmed(args.at(2).toUtf8());
  out.school = AccountService::trimmed(args.at(5).isString() ? args.at(5).toUtf8() : std::string());
  out.course = AccountService::trimmed(args.at(9).toUtf8());
  out.profile = args.at(10).isString() ? args.at(10).toUtf8() : std::string();
  out.sex = static_cast<int64_t>(args.at(3).toNumber());
  out.years = static_cast<int64_t>(args.at(6).toNumber());
  const int64_t role = static_cast<int64_t>(args.at(7).toNumber());
  if (out.name.empty()) return u"请填写姓名！";
  if (out.course.empty()) return u"请填写擅长课程！";
  if (out.sex != 0 && out.sex != 1) return u"请选择性别！";
  const auto day = AccountService::dayOf(args.at(4).toUtf8());
  if (!day) return u"生日格式不正确！";
  out.birthday = *day;
  if (out.years < 0 || out.years > AccountService::kMaxYears) return u"从业年限应在0到80年之间！";
  if (role != 0 && role != 1) return u"请选择角色！";
  out.manager = role == 1;
  return std::nullopt;
}

// Where the new member goes: an institution that exists, or a new store.
struct Placement {
  int64_t institutionId = 0;  // 0: the new store
  StoreFields store;
};

// The institution the record `org` names: an existing one when its "id" names one that has
// the record's "name" (no other key is trusted), else a new store. `logoIsOwn` says whether
// a file id is one the registering client uploaded.
std::optional<std::u16string> place(db::Connection& db, const value::Value& org, bool manager,
                                    int64_t userId, const std::function<bool(int64_t)>& logoIsOwn,
                                    Placement& out) {
  const auto id = Institutions::idOf(org.get(u"id"));
  const auto found = id ? Institutions::find(db, *id) : std::nullopt;
  if (found && org.get(u"name").isString() && org.get(u"name").toUtf8() == found->name) {
    if (!manager && found->managerId == 0) return u"该机构还没有店长，暂不能加入！";
    if (manager && (found->managerId != 0 || found->pendingManagerId != 0))
      return u"该机构已有店长！";
    auto q = db.prepare("SELECT 1 FROM memberships WHERE user_id = ? AND institution_id = ?");
    q.bind(1, userId).bind(2, found->id);
    if (q.step()) return u"您已申请过该机构！";
    out.institutionId = found->id;
    return std::nullopt;
  }
  out.store = StoreFields::of(org);
  if (!manager) return u"请选择所在机构！";
  return Institutions::refuseNewStore(db, out.store, logoIsOwn);
}

// The member's place: the membership awaiting review (a manager's of a new store is the
// store's pending application), which becomes the default institution.
void join(db::Connection& db, int64_t userId, const Placement& placement, bool manager) {
  const int64_t institution = placement.institutionId != 0
                                  ? placement.institutionId
                                  : Institutions::create(db, placement.store);
  db.prepare(
        "INSERT INTO memberships (user_id, institution_id, role, state, founded)"
        " VALUES (?, ?, ?, ?, ?)")
      .bind(1, userId)
      .bind(2, institution)
      .bind(3, manager ? Membership::kManager : Membership::kTeacher)
      .bind(4, "未审核")
      .bind(5, int64_t{placement.institutionId == 0})
      .run();
  db.prepare("UPDATE users SET default_institution_id = ? WHERE id = ?")
      .bind(1, institution)
      .bind(2, userId)
      .run();
}

void writeProfile(db::Connection& db, int64_t userId, const Profile& p) {
  db.prepare(
        "UPDATE users SET name = ?, sex = ?, birthday = ?, school = ?, course = ?, profile = ?,"
        " years = ?, info_id = id WHERE id = ?")
      .bind(1, p.name)
      .bind(2, p.sex)
      .bind(3, p.birthday)
      .bind(4, p.school)
      .bind(5, p.course)
      .bind(6, p.profile)
      .bind(7, p.years)
      .bind(8, userId)
      .run();
}

// A new account under the registration proof of its number.
CallAnswer registerNewAccount(CallContext& call, const value::Array& args) {
  db::Connection& db = call.db();
  const std::string mobile = args.at(0).toUtf8();
  const auto proof = CodeProofs::ofCaller(call, CodePurpose::Register);
  if (!proof || proof->mobile != mobile) return refuse(u"验证码已失效，请重新获取！");
  const std::string digest = args.at(1).isString() ? args.at(1).toUtf8() : std::string();
  if (!AccountService::isPasswordDigest(digest)) return refuse(u"密码格式不正确！");
  if (AccountService::hasAccount(db, mobile)) return refuse(u"该手机号已注册！");
  AccountService* accounts = call.accounts();
  if (accounts == nullptr) return CallAnswer::fail(u"服务器未开放注册");
  Profile profile;
  if (auto problem = readProfile(args, profile)) return refuse(*problem);
  Placement placement;
  const auto ownLogo = [&](int64_t file) {
    auto q = db.prepare("SELECT 1 FROM files WHERE id = ? AND proof_id = ?");
    q.bind(1, file).bind(2, proof->id);
    return q.step();
  };
  if (auto problem = place(db, args.at(8), profile.manager, 0, ownLogo, placement))
    return refuse(*problem);

  db.prepare("INSERT INTO users (mobile, created_at) VALUES (?, ?)")
      .bind(1, mobile)
      .bind(2, static_cast<int64_t>(std::time(nullptr)))
      .run();
  const int64_t userId = db.lastInsertId();
  writeProfile(db, userId, profile);
  accounts->setPassword(db, userId, digest);
  join(db, userId, placement, profile.manager);
  // What was uploaded before the account existed is the account's now.
  db.prepare("UPDATE files SET owner_user_id = ? WHERE proof_id = ? AND owner_user_id IS NULL")
      .bind(1, userId)
      .bind(2, proof->id)
      .run();
  CodeProofs::useUp(call, *proof);
  return CallAnswer::ok();
}

// The teacher record of the signed-in account, which has none yet. The password argument
// is not read: the account keeps the credential it has.
CallAnswer registerTeacherRecord(CallContext& call, const value::Array& args) {
  db::Connection& db = call.db();
  const session::Session* session = call.session();
  if (session == nullptr) return refuse(u"请先登录！");
  auto user = db.prepare("SELECT mobile, info_id FROM users WHERE id = ?");
  user.bind(1, session->userId);
  if (!user.step()) return refuse(u"请先登录！");
  if (AccountService::normalizeMobile(args.at(0).toUtf8()) != user.text(0))
    return refuse(u"手机号与登录账号不符！");
  if (!user.isNull(1)) return refuse(u"该账号已有教师资料！");
  Profile profile;
  if (auto problem = readProfile(args, profile)) return refuse(*problem);
  Placement placement;
  const int64_t userId = session->userId;
  const auto ownLogo = [&](int64_t file) {
    auto q = db.prepare("SELECT 1 FROM files WHERE id = ? AND owner_user_id = ?");
    q.bind(1, file).bind(2, userId);
    return q.step();
  };
  if (auto problem = place(db, args.at(8), profile.manager, userId, ownLogo, placement))
    return refuse(*problem);
  writeProfile(db, userId, profile);
  join(db, userId, placement, profile.manager);
  return CallAnswer::ok();
}

// register(phone, digest, name, sex, birthday, school, years, is_manager, org, course,
// profile, testPhone): null when done. testPhone true registers a new account, which is not
// signed in; false completes the signed-in account's teacher record.
CallAnswer registerAccount(CallContext& call, const value::Array& args) {
  return args.at(11).asBool() ? registerNewAccount(call, args) : registerTeacherRecord(call, args);
}

// resetPassword(phone, digest): null when done. Needs this client's reset proof for the
// number; the account's sessions on other clients end, the caller's own stays.
CallAnswer resetPassword(CallContext& call, const value::Array& args) {
  const std::string mobile = args.at(0).toUtf8();
  const auto proof = CodeProofs::ofCaller(call, CodePurpose::Reset);
  if (!proof || proof->mobile != mobile) return refuse(u"验证码已失效，请重新获取！");
  const std::string digest = args.at(1).toUtf8();
  if (!AccountService::isPasswordDigest(digest)) return refuse(u"密码格式不正确！");
  AccountService* accounts = call.accounts();
  if (accounts == nullptr) return CallAnswer::fail(u"服务器未开放登录");
  auto user = call.db().prepare("SELECT id FROM users WHERE mobile = ?");
  user.bind(1, mobile);
  if (!user.step()) return refuse(u"该手机号未注册！");
  const int64_t userId = user.int64(0);
  accounts->setPassword(call.db(), userId, digest);
  call.endOtherSessions(userId);
  CodeProofs::useUp(call, *proof);
  return CallAnswer::ok();
}

const rpc::MethodRegistration kRegister{{AccountService::kUserService,
                                         u"register",
                                         false,
                                         {{ArgKind::Text},
                                          {ArgKind::Any, true},
                                          {ArgKind::Text},
                                          {ArgKind::Integer},
                                          {ArgKind::Text},
                                          {ArgKind::Text, true},
                                          {ArgKind::Integer},
                                          {ArgKind::Integer},
                                          {ArgKind::Record},
                                          {ArgKind::Text},
                                          {ArgKind::Text, true},
                                          {ArgKind::Boolean}},
                                         registerAccount}};
const rpc::MethodRegistration kResetPassword{{AccountService::kUserService,
                                              u"resetPassword",
                                              false,
                                              {{ArgKind::Text}, {ArgKind::Text}},
                                              resetPassword}};

}  // namespace

}  // namespace orvo::server::account
