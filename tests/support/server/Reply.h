#pragma once

#include <memory>
#include <optional>

#include "platform/value/Function.h"
#include "platform/value/Value.h"

namespace orvo::tests {

// What one callback received, set once it ran: hand `callback()` to a call and wait for
// `arrived()`.
class Reply {
 public:
  // A callback declaring one parameter that keeps what it gets.
  platform::value::Value callback() const {
    return platform::value::Value(
        platform::value::makeFunction([got = got_](platform::value::Value v) { *got = v; }));
  }
  bool arrived() const { return got_->has_value(); }
  const platform::value::Value& value() const { return **got_; }

 private:
  std::shared_ptr<std::optional<platform::value::Value>> got_ =
      std::make_shared<std::optional<platform::value::Value>>();
};

}  // namespace orvo::tests
