/*
 * Builds the bubbling mouse events from points the sender has already converted; the related
 * object is set separately and held weakly, so an event never keeps it alive.
 */
#include "platform/input/MouseEvent.h"

namespace orvo::platform::input {

MouseEvent::MouseEvent(std::u16string_view type, display::Point stage, display::Point local,
                       bool buttonDown, int delta)
    : Event(std::u16string(type), true),
      stage_(stage),
      local_(local),
      buttonDown_(buttonDown),
      delta_(delta) {}

std::u16string MouseEvent::classPath() const { return u"orvo.platform.input.MouseEvent"; }

}  // namespace orvo::platform::input
