#include "platform/value/Function.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orvo::platform::value {

Value Function::call(std::initializer_list<Value> args) const {
  return apply(std::span<const Value>(args.begin(), args.size()));
}

Value Function::apply(std::span<const Value> args) const {
  // The body sees exactly its declared parameters: missing ones are undefined, extra ones
  // are dropped. Bodies of up to three parameters (all that callable values declare) take
  // them from a fixed buffer; a wider hand-made body gets its own.
  const size_t n = static_cast<size_t>(std::max(arity_, 0));
  if (n <= 3) {
    std::array<Value, 3> exact;
    std::copy_n(args.begin(), std::min(n, args.size()), exact.begin());
    return body_(std::span<const Value>(exact.data(), n));
  }
  std::vector<Value> wide(n);
  std::copy_n(args.begin(), std::min(n, args.size()), wide.begin());
  return body_(std::span<const Value>(wide.data(), n));
}

}  // namespace orvo::platform::value
