/*
 * Tells the time from a replaceable process-wide source, or from the system clock in whole
 * milliseconds while that source is empty.
 */
#include "platform/system/WallClock.h"

#include <chrono>
#include <utility>

namespace orvo::platform::system {

namespace {
WallClock::Source& source() {
  static WallClock::Source s;
  return s;
}
}  // namespace

double WallClock::now() {
  if (const auto& s = source()) return s();
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Passing the answer back in undoes the change, even when it is empty.
WallClock::Source WallClock::setSource(Source s) {
  Source previous = std::move(source());
  source() = std::move(s);
  return previous;
}

}  // namespace orvo::platform::system
