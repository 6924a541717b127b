/*
 * Builds a bubbling event that holds the related object weakly, so a kept event does not prolong
 * that object's life.
 */
#include "platform/input/FocusEvent.h"

namespace orvo::platform::input {

FocusEvent::FocusEvent(std::u16string_view type,
                       const std::shared_ptr<display::InteractiveObject>& related)
    : Event(std::u16string(type), true), related_(related) {}

std::u16string FocusEvent::classPath() const { return u"orvo.platform.input.FocusEvent"; }

}  // namespace orvo::platform::input
