// The institution search of registration and application, and the manager's update of the
// institution's own detail.
#include <string>

#include "platform/value/Array.h"
#include "platform/value/Utf.h"
#include "server/account/AccountService.h"
#include "server/account/Institutions.h"
#include "server/db/Database.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/CallEndpoint.h"
#include "server/rpc/MethodTable.h"
#include "server/session/Session.h"

namespace orvo::server::account {

namespace {

namespace value = platform::value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

// queryDepartmentByName(name, hasManager): the institutions whose name contains the filter
// that a registering teacher (true: with an active manager) or manager (false: with neither
// manager nor pending manager application) may choose. With the name alone, for a signed-in
// user's application, every match.
CallAnswer queryDepartmentByName(CallContext& call, const value::Array& args) {
  auto managed = Institutions::Managed::Any;
  if (args.size() > 1) {
    managed =
        args.at(1).asBool() ? Institutions::Managed::WithManager : Institutions::Managed::Open;
  } else if (call.session() == nullptr) {
    return CallAnswer::fail(rpc::CallEndpoint::kNotSignedIn);
  }
  const std::string filter = args.at(0).isString() ? args.at(0).toUtf8() : std::string();
  auto items = value::Array::make();
  for (const Institution& i : Institutions::search(call.db(), filter, managed))
    items->push(Institutions::record(i));
  return CallAnswer::ok(rpc::ArrayCollection::of(items));
}

// updateOrganizationDetail(store, org_id): true once the store's fields are kept for the
// institution org_id names (the store's own "id" is not read), by an active manager of it.
// False, storing nothing, for an empty field or a logo that is neither the current one nor
// a file of the caller's; a name another institution has is an error.
CallAnswer updateOrganizationDetail(CallContext& call, const value::Array& args) {
  const auto id = Institutions::idOf(args.at(1));
  if (!id || call.session()->activeRoleIn(*id) != session::Membership::kManager)
    return CallAnswer::fail(u"无权修改该机构");
  const auto current = Institutions::find(call.db(), *id);
  if (!current) return CallAnswer::fail(u"无权修改该机构");
  const StoreFields store = StoreFields::of(args.at(0));
  if (store.name.empty() || store.telephone.empty() || store.address.empty() ||
      store.briefAddress.empty() || store.profile.empty() || store.logo == 0)
    return CallAnswer::ok(value::Value(false));
  if (store.logo != current->logo) {
    auto own = call.db().prepare("SELECT 1 FROM files WHERE id = ? AND owner_user_id = ?");
    own.bind(1, store.logo).bind(2, call.session()->userId);
    if (!own.step()) return CallAnswer::ok(value::Value(false));
  }
  if (Institutions::nameTaken(call.db(), store.name, *id))
    return CallAnswer::fail(value::fromUtf8(store.name) + u"机构已注册！");
  call.db()
      .prepare(
          "UPDATE institutions SET name = ?, logo = ?, telephone = ?, address = ?,"
          " brief_address = ?, profile = ? WHERE id = ?")
      .bind(1, store.name)
      .bind(2, store.logo)
      .bind(3, store.telephone)
      .bind(4, store.address)
      .bind(5, store.briefAddress)
      .bind(6, store.profile)
      .bind(7, *id)
      .run();
  return CallAnswer::ok(value::Value(true));
}

const rpc::MethodRegistration kQuery{{AccountService::kUserService,
                                      u"queryDepartmentByName",
                                      false,
                                      {{ArgKind::Text, true}, {ArgKind::Boolean, false, true}},
                                      queryDepartmentByName}};
const rpc::MethodRegistration kUpdate{{AccountService::kUserService,
                                       u"updateOrganizationDetail",
                                       true,
                                       {{ArgKind::Record}, {ArgKind::Any, true}},
                                       updateOrganizationDetail}};

}  // namespace

}  // namespace orvo::server::account
