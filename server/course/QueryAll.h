#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "server/dao/Condition.h"
#include "server/rpc/CallAnswer.h"
#include "server/rpc/MethodDeclaration.h"

namespace orvo::server::course {

// The entity call "queryAll" [condition, query method, method arguments] (a fourth argument
// is taken and not used): the record arrays of the readable records that meet the condition
// and what the query method adds. The method "" adds nothing; any name the entity does not
// know is an error.
class QueryAll {
 public:
  // What a query method adds to the condition, or the answer refusing its arguments.
  using Method = std::function<std::variant<dao::Where, rpc::CallAnswer>(
      rpc::CallContext&, const platform::value::Array& args)>;

  static rpc::MethodDeclaration declaration(std::u16string classPath,
                                            std::map<std::u16string, Method> methods = {});
};

}  // namespace orvo::server::course
