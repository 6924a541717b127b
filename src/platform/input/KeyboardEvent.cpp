/*
 * Builds the bubbling key events; key code, character and modifiers are fixed at construction, so
 * every listener along the path reads the same values.
 */
#include "platform/input/KeyboardEvent.h"

namespace orvo::platform::input {

KeyboardEvent::KeyboardEvent(std::u16string_view type, uint32_t keyCode, uint32_t charCode,
                             KeyModifiers modifiers)
    : Event(std::u16string(type), true),
      keyCode_(keyCode),
      charCode_(charCode),
      modifiers_(modifiers) {}

std::u16string KeyboardEvent::classPath() const { return u"orvo.platform.input.KeyboardEvent"; }

}  // namespace orvo::platform::input
