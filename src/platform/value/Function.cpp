#include "platform/value/Function.h"

#include <array>
#include <algorithm>

namespace orvo::platform::value {

Value Function::call(std::initializer_list<Value> args) const {
  return apply(std::span<const Value>(args.begin(), args.size()));
}

Value Function::apply(std::span<const Value> args) const {
  std::array<Value, 3> exact;
  const size_t n = static_cast<size_t>(arity_);
  std::copy_n(args.begin(), std::min(n, args.size()), exact.begin());
  return body_(std::span<const Value>(exact.data(), n));
}

}  // namespace orvo::platform::value
