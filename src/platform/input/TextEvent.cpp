/*
 * Builds the bubbling textInput event, moving the typed string in rather than copying it again.
 */
#include "platform/input/TextEvent.h"

namespace orvo::platform::input {

TextEvent::TextEvent(std::u16string text)
    : Event(std::u16string(TEXT_INPUT), true), text_(std::move(text)) {}

std::u16string TextEvent::classPath() const { return u"orvo.platform.input.TextEvent"; }

}  // namespace orvo::platform::input
