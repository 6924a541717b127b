#pragma once

#include <functional>
#include <string_view>

namespace orvo::platform::loop {

// Runs one callback of the main loop or of an event dispatch so that an error it raises
// ends that callback only: the error is caught, written to the debug trace as
// "<context>: <message>" and the caller goes on.
class CallbackGuard {
 public:
  // Answers false when the callback raised an error.
  static bool run(std::u16string_view context, const std::function<void()>& callback);
};

}  // namespace orvo::platform::loop
