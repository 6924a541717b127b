// The dictionary call; the app asks for it before signing in as well.
#include "server/dic/Dictionary.h"
#include "server/rpc/CallContext.h"
#include "server/rpc/MethodTable.h"

namespace orvo::server::dic {

namespace {

// getDic(version): the dictionary's change since the app's version, or null.
rpc::CallAnswer getDic(rpc::CallContext& call, const platform::value::Array& args) {
  return rpc::CallAnswer::ok(
      Dictionary::delta(call.db(), args.size() > 0 ? args.at(0) : platform::value::Value::null()));
}

const rpc::MethodRegistration kGetDic{
    {u"orvo.plim.common.dic.Dic", u"getDic", false, {{rpc::ArgKind::Any, true, true}}, getDic}};

}  // namespace

}  // namespace orvo::server::dic
