/*
 * Holds one stepped time and derives the wall time from it by an offset.
 */
#include "platform/loop/VirtualClock.h"

#include <cmath>

namespace orvo::platform::loop {

VirtualClock::VirtualClock(double wallStartMs) : wallOffset_(wallStartMs) {}

void VirtualClock::setWallMs(double wallMs) {
  // At now_ 500, setting 2000 stores 1500.
  if (std::isfinite(wallMs)) wallOffset_ = wallMs - now_;
}

void VirtualClock::moveTo(double ms) {
  if (ms > now_) now_ = ms;
}

}  // namespace orvo::platform::loop
