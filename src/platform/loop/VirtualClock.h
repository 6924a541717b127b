#pragma once

#include "platform/loop/Clock.h"

namespace orvo::platform::loop {

class MainLoop;

// A clock for tests: time stands still until the main loop steps it (MainLoop::advance). The
// monotonic time starts at 0; the wall time starts at `wallStartMs` and moves with it.
class VirtualClock : public Clock {
 public:
  // Default start of the wall time: 2024-03-01 00:00 UTC (08:00 in Shanghai).
  static constexpr double kDefaultWallStart = 1709251200000.0;

  explicit VirtualClock(double wallStartMs = kDefaultWallStart);

  double monotonicMs() const override { return now_; }
  double wallMs() const override { return now_ + wallOffset_; }
  // Sets the wall time (as when the user sets the device's clock); the monotonic time is
  // not affected.
  void setWallMs(double wallMs);

 private:
  friend class MainLoop;
  // Moves the monotonic time forward to `ms` (never back).
  void moveTo(double ms);

  double now_ = 0;
  double wallOffset_;
};

}  // namespace orvo::platform::loop
