/*
 * Defines the interface's virtual destructor once, outside the header.
 */
#include "platform/loop/Clock.h"

namespace orvo::platform::loop {

Clock::~Clock() = default;

}  // namespace orvo::platform::loop
