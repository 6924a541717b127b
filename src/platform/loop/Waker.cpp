/*
 * Defines the interface's virtual destructor in one translation unit.
 */
#include "platform/loop/Waker.h"

namespace orvo::platform::loop {

Waker::~Waker() = default;

}  // namespace orvo::platform::loop
