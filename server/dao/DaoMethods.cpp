// The generic data calls on "orvo.framework.db.Dao": the first argument names the entity
// class, overloads are told apart by their number and kind of arguments.
#include "platform/value/Array.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityMethod.h"
#include "server/dao/InfoRecord.h"
#include "server/rpc/ArrayCollection.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::dao {

namespace {

using platform::value::Array;
using platform::value::Value;
using rpc::ArgKind;
using rpc::CallAnswer;
using rpc::CallContext;

constexpr char16_t kDao[] = u"orvo.framework.db.Dao";

bool isList(const Value& v) { return rpc::ArrayCollection::itemsOf(v) != nullptr; }

// Runs `work` on the calls of the entity the first argument names.
CallAnswer onEntity(CallContext& call, const Array& args,
                    const std::function<CallAnswer(EntityCalls&)>& work) {
  return EntityMethod::with(call, args.at(0).asString(), work);
}

// getUniqueForFlash(path, index, values): for Info's own class path the metadata record of
// an entity (null when none is described and enabled), else the entity's record.
CallAnswer getUnique(CallContext& call, const Array& args) {
  if (args.at(0).asString() == InfoRecord::kClassPath)
    return InfoRecord::byIndex(args.at(1), args.at(2));
  return onEntity(call, args,
                  [&](EntityCalls& calls) { return calls.unique(args.at(1), args.at(2)); });
}

// addReturnData(path, map): the stored record.
CallAnswer addReturnData(CallContext& call, const Array& args) {
  return onEntity(call, args, [&](EntityCalls& calls) { return calls.add(args.at(1)); });
}

// updateReturnMapData(path, id, map): the stored fields after the change, null for no
// record; (path, maps with "auid"): one such map per row, null where no record has the id.
CallAnswer updateReturnMapData(CallContext& call, const Array& args) {
  return onEntity(call, args, [&](EntityCalls& calls) {
    if (args.size() == 3) return calls.genericUpdate(args.at(1), args.at(2));
    if (!isList(args.at(1))) return CallAnswer::fail(u"参数错误：第2个参数应为列表");
    return calls.updates(args.at(1));
  });
}

// delete(path, id) and delete(path, ids): true, or false when a record does not exist.
CallAnswer remove(CallContext& call, const Array& args) {
  return onEntity(call, args, [&](EntityCalls& calls) { return calls.remove(args.at(1)); });
}

// getForFlash(path, id): the record or null; (path, ids, removeNull): one per id, a missing
// record left out (removeNull) or null.
CallAnswer getForFlash(CallContext& call, const Array& args) {
  return onEntity(call, args, [&](EntityCalls& calls) {
    if (args.size() == 3) {
      if (!isList(args.at(1)) || !args.at(2).isBool())
        return CallAnswer::fail(u"参数错误：应为记录id列表和布尔值");
      return calls.gets(args.at(1), args.at(2).asBool());
    }
    return calls.get(args.at(1));
  });
}

using rpc::ArgDeclaration;
constexpr ArgDeclaration kPath{ArgKind::Text};
constexpr ArgDeclaration kAny{ArgKind::Any, true};
constexpr ArgDeclaration kMaybe{ArgKind::Any, true, true};

// The metadata handshake comes before the sign-in is checked: Info records are no secret.
const rpc::MethodRegistration kGetUnique{
    {kDao, u"getUniqueForFlash", false, {kPath, {ArgKind::Text}, {ArgKind::List}}, getUnique}};
const rpc::MethodRegistration kAdd{
    {kDao, u"addReturnData", true, {kPath, {ArgKind::Record}}, addReturnData}};
const rpc::MethodRegistration kUpdate{
    {kDao, u"updateReturnMapData", true, {kPath, kAny, kMaybe}, updateReturnMapData}};
const rpc::MethodRegistration kDelete{{kDao, u"delete", true, {kPath, kAny}, remove}};
const rpc::MethodRegistration kGet{
    {kDao, u"getForFlash", true, {kPath, kAny, kMaybe}, getForFlash}};

}  // namespace

}  // namespace orvo::server::dao
