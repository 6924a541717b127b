/*
 * Runs the data calls an entity answers. A declared method's handler passes through one gate,
 * which needs an enabled description and a session before it builds the call object and hands it
 * to the work.
 */
#include "server/dao/EntityMethod.h"

#include "platform/value/Array.h"
#include "server/dao/Access.h"
#include "server/dao/EntityCalls.h"
#include "server/dao/EntityRegistry.h"
#include "server/dao/InfoRecord.h"
#include "server/rpc/CallContext.h"

namespace orvo::server::dao {

using platform::value::Value;
using rpc::CallAnswer;

CallAnswer EntityMethod::with(rpc::CallContext& call, std::u16string_view classPath,
                              const std::function<CallAnswer(EntityCalls&)>& work) {
  // Held until `work` returns, so the description that `calls` is built from stays alive.
  const auto entity = EntityRegistry::global().findEnabled(classPath);
  if (!entity)
    return CallAnswer::fail(std::u16string(InfoRecord::kMissing) + std::u16string(classPath));
  if (!call.session()) return CallAnswer::fail(Access::kNotSignedIn);
  EntityCalls calls(call, *entity);
  return work(calls);
}

rpc::MethodDeclaration EntityMethod::updateReturnData(std::u16string classPath) {
  // Copied before the next statement moves `classPath` away; the handler keeps this copy for its
  // later calls.
  const std::u16string path = classPath;
  return {std::move(classPath),
          u"updateReturnData",
          true,
          {{rpc::ArgKind::Record}},
          [path](rpc::CallContext& call, const platform::value::Array& args) {
            return with(call, path, [&](EntityCalls& calls) {
              return calls.update(Value(static_cast<double>(call.auid())), args.at(0));
            });
          }};
}

}  // namespace orvo::server::dao
