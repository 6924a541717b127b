#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/value/Array.h"
#include "server/rpc/MethodDeclaration.h"

namespace orvo::server::rpc {

// Checks a call's arguments against what its method declares.
class ArgumentCheck {
 public:
  // nullopt when the arguments fit; otherwise the error text the caller gets, naming the
  // first argument that does not fit ("参数错误：第2个参数应为文本").
  static std::optional<std::u16string> check(std::span<const ArgDeclaration> specs,
                                             const platform::value::Array& args);
  // Whether one value is of a kind.
  static bool fits(ArgKind kind, const platform::value::Value& v);
};

}  // namespace orvo::server::rpc
