/*
 * Looks a method up by the instance's class path and runs its registered body on that instance.
 */
#include "framework/component/MethodByName.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/value/ClassRegistry.h"
#include "platform/value/Instance.h"

namespace orvo::framework::component {

using platform::value::ClassRegistry;
using platform::value::Value;

std::optional<Value> MethodByName::call(platform::value::Instance& on, std::u16string_view name,
                                        std::span<const Value> args) {
  const platform::value::Method* found = ClassRegistry::global().findMethod(on.classPath(), name);
  if (!found || !found->body) return std::nullopt;
  // A copy: the registry may change while the method runs.
  const platform::value::Method method = *found;
  // With arity 3 and one argument the body gets that argument and two undefined values; with arity
  // 1 and three arguments the last two are dropped. A negative arity counts as 0.
  std::vector<Value> given(static_cast<size_t>(std::max(method.arity, 0)));
  std::copy_n(args.begin(), std::min(args.size(), given.size()), given.begin());
  return method.body(on, given);
}

}  // namespace orvo::framework::component
