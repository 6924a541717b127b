#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/value/Value.h"

namespace orvo::platform::value {
class Instance;
}

namespace orvo::framework::component {

// Calls a method that an instance's class (or a base) registers by name in the class
// registry, the way dynamic code does: with exactly the method's declared number of
// arguments, missing ones undefined. Components use it to drive classes that they know only
// by class path (a class built elsewhere, or registered later).
class MethodByName {
 public:
  MethodByName() = delete;

  // The method's result, or nullopt when the class registers no such method. Errors raised
  // by the method reach the caller.
  static std::optional<platform::value::Value> call(platform::value::Instance& on,
                                                    std::u16string_view name,
                                                    std::span<const platform::value::Value> args);
};

}  // namespace orvo::framework::component
