#pragma once

#include <functional>

namespace orvo::platform::system {

// The device's wall clock: the current date as a time value (milliseconds since 1970-01-01
// 00:00 UTC, whole milliseconds). It may jump when the device's clock is set; measure
// durations with the monotonic clock of the main loop instead.
class WallClock {
 public:
  using Source = std::function<double()>;

  static double now();
  // Replaces the clock (a test's fixed or virtual date) and answers the previous source; an
  // empty source restores the device clock.
  static Source setSource(Source source);
};

}  // namespace orvo::platform::system
