/*
 * Measures elapsed time on the steady clock, which changes to the device's date do not move, and
 * takes the wall time from the system clock's epoch.
 */
#include "platform/loop/SystemClock.h"

namespace orvo::platform::loop {

SystemClock::SystemClock() : origin_(std::chrono::steady_clock::now()) {}

double SystemClock::monotonicMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_)
      .count();
}

double SystemClock::wallMs() const {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace orvo::platform::loop
