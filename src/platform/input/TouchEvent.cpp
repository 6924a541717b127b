/*
 * Builds the bubbling touch events with the point's id and primary flag copied in, so they stay
 * valid after the router has dropped the pointer itself.
 */
#include "platform/input/TouchEvent.h"

namespace orvo::platform::input {

TouchEvent::TouchEvent(std::u16string_view type, int touchPointID, bool isPrimaryTouchPoint,
                       display::Point stage, display::Point local)
    : Event(std::u16string(type), true),
      id_(touchPointID),
      primary_(isPrimaryTouchPoint),
      stage_(stage),
      local_(local) {}

std::u16string TouchEvent::classPath() const { return u"orvo.platform.input.TouchEvent"; }

}  // namespace orvo::platform::input
