#pragma once

namespace orvo::platform::loop {

// A source of time in milliseconds. The monotonic time never goes back and is what
// durations are measured with; the wall time is milliseconds since 1970-01-01 00:00 UTC, for
// dates, and may jump when the device's clock is set.
class Clock {
 public:
  virtual ~Clock();
  virtual double monotonicMs() const = 0;
  virtual double wallMs() const = 0;
};

}  // namespace orvo::platform::loop
