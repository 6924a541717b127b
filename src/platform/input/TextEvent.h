#pragma once

#include <string>

#include "platform/input/Event.h"

namespace orvo::platform::input {

// Text typed through the platform's text input (the input method included), sent to the
// object with keyboard focus; it bubbles.
class TextEvent : public Event {
 public:
  static constexpr std::u16string_view TEXT_INPUT{u"textInput"};

  explicit TextEvent(std::u16string text);
  std::u16string classPath() const override;

  const std::u16string& text() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace orvo::platform::input
