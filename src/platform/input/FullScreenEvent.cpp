/*
 * Builds an event whose type and non-bubbling flag are fixed, leaving only the state to the
 * caller.
 */
#include "platform/input/FullScreenEvent.h"

namespace orvo::platform::input {

FullScreenEvent::FullScreenEvent(bool fullScreen)
    : Event(std::u16string(FULL_SCREEN), false), fullScreen_(fullScreen) {}

std::u16string FullScreenEvent::classPath() const { return u"orvo.platform.input.FullScreenEvent"; }

}  // namespace orvo::platform::input
