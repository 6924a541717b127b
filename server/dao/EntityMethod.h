#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "server/rpc/CallAnswer.h"
#include "server/rpc/MethodDeclaration.h"

namespace orvo::server::rpc {
class CallContext;
}

namespace orvo::server::dao {

class EntityCalls;

// Helpers for the calls an entity answers: the generic data calls and the entity's own.
class EntityMethod {
 public:
  // Runs `work` on the data calls of the entity at `classPath`: an error naming the path when
  // no enabled description has it, "请先登录" without a session.
  static rpc::CallAnswer with(rpc::CallContext& call, std::u16string_view classPath,
                              const std::function<rpc::CallAnswer(EntityCalls&)>& work);

  // The entity call "updateReturnData"(changed map) on `classPath`, the record id in the
  // envelope: the record array after the change, or null for no record.
  static rpc::MethodDeclaration updateReturnData(std::u16string classPath);
};

}  // namespace orvo::server::dao
