#pragma once

#include <chrono>

#include "platform/loop/Clock.h"

namespace orvo::platform::loop {

// The device's clocks: the monotonic time counts from the clock's creation.
class SystemClock : public Clock {
 public:
  SystemClock();
  double monotonicMs() const override;
  double wallMs() const override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace orvo::platform::loop
