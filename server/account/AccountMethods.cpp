// The sign-in and the account's institution reads.
#include <string>

#include "platform/value/Record.h"
#include "server/account/AccountService.h"
#include "server/account/Institutions.h"
#include "server/account/Memberships.h"
#include "server/db/Database.h"
#include "server/dic/Dictionary.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"
#include "server/security/LoginThrottle.h"

namespace orvo::server::account {

namespace {

namespace value = platform::value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

const std::u16string kNotAllowed = u"无权访问";

// login(username, digest, dictionary version): the user's record with the dictionary's
// change since the app's version, and a session; null for an unknown name or a wrong
// password. The record carries no password: the app adds the one the user typed. While the
// throttle holds the number or the caller's address shut, the answer is null unchecked.
CallAnswer login(CallContext& call, const value::Array& args) {
  AccountService* accounts = call.accounts();
  if (accounts == nullptr || accounts->settings().loginSalt.empty())
    return CallAnswer::fail(u"服务器未开放登录");
  const std::string typed = args.at(0).toUtf8();
  const std::string number = AccountService::normalizeMobile(typed);
  security::LoginThrottle* throttle = call.throttle();
  if (throttle && !throttle->allows(number, call.clientAddress())) return CallAnswer::ok();
  const auto userId = accounts->authenticate(call.db(), typed, args.at(1).toUtf8());
  if (!userId) {
    if (throttle) throttle->failed(number, call.clientAddress());
    return CallAnswer::ok();
  }
  if (throttle) throttle->succeeded(number);
  call.signIn(*userId);
  value::Value user = accounts->userRecord(call.db(), *userId);
  if (auto r = user.asRecord())
    r->set(u"dic",
           dic::Dictionary::delta(call.db(), args.size() > 2 ? args.at(2) : value::Value::null()));
  return CallAnswer::ok(user);
}

// getOrganizationDetail(org_id): the institution with its detail keys, null when unknown.
CallAnswer organizationDetail(CallContext& call, const value::Array& args) {
  const auto id = Institutions::idOf(args.at(0));
  if (!id) return CallAnswer::ok();
  auto q = call.db().prepare(
      "SELECT i.name, i.logo, i.telephone, i.address, i.brief_address, i.profile,"
      " (SELECT u.id FROM memberships m JOIN users u ON u.id = m.user_id"
      "   WHERE m.institution_id = i.id AND m.role = 'manager' AND m.state = '正常'"
      "   ORDER BY m.id LIMIT 1),"
      " (SELECT u.name FROM memberships m JOIN users u ON u.id = m.user_id"
      "   WHERE m.institution_id = i.id AND m.role = 'manager' AND m.state = '正常'"
      "   ORDER BY m.id LIMIT 1)"
      " FROM institutions i WHERE i.id = ?");
  q.bind(1, *id);
  if (!q.step()) return CallAnswer::ok();
  auto r = value::Record::make();
  r->set(u"id", value::Value(std::to_string(*id)));
  r->set(u"auid", value::Value(*id));
  r->set(u"name", value::Value(q.text(0)));
  r->set(u"logo", value::Value(q.int64(1)));
  r->set(u"manager_id", value::Value(q.isNull(6) ? int64_t{0} : q.int64(6)));
  r->set(u"manager_name", value::Value(q.isNull(7) ? std::string() : q.text(7)));
  r->set(u"telephone", value::Value(q.text(2)));
  r->set(u"address", value::Value(q.text(3)));
  r->set(u"briefAddress", value::Value(q.text(4)));
  r->set(u"profile", value::Value(q.text(5)));
  return CallAnswer::ok(value::Value(r));
}

// queryCurrentOrganizations(user id, info_id): the signed-in user's memberships. Only the
// signed-in user's own list is answered, whatever id the call names.
CallAnswer currentOrganizations(CallContext& call, const value::Array& args) {
  if (args.at(0).toNumber() != static_cast<double>(call.session()->userId))
    return CallAnswer::fail(kNotAllowed);
  return CallAnswer::ok(Memberships::ofUser(call.db(), call.session()->userId));
}

const rpc::MethodRegistration kLogin{
    {AccountService::kUserService,
     u"login",
     false,
     {{ArgKind::Text}, {ArgKind::Text}, {ArgKind::Any, true, true}},
     login}};
const rpc::MethodRegistration kDetail{{AccountService::kUserService,
                                       u"getOrganizationDetail",
                                       true,
                                       {{ArgKind::Any, true}},
                                       organizationDetail}};
const rpc::MethodRegistration kMemberships{{AccountService::kUserService,
                                            u"queryCurrentOrganizations",
                                            true,
                                            {{ArgKind::Integer}, {ArgKind::Any, true, true}},
                                            currentOrganizations}};
}  // namespace

}  // namespace orvo::server::account
