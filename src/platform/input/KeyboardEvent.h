#pragma once

#include <cstdint>

#include "platform/input/Event.h"

namespace orvo::platform::input {

// The modifier keys held while a key went down or up.
struct KeyModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// A key pressed or released, sent to the object with keyboard focus (the stage when none
// has it); it bubbles. Key codes are those of Keyboard. preventDefault on the back key keeps
// the system from leaving the app.
class KeyboardEvent : public Event {
 public:
  static constexpr std::u16string_view KEY_DOWN{u"keyDown"};
  static constexpr std::u16string_view KEY_UP{u"keyUp"};

  KeyboardEvent(std::u16string_view type, uint32_t keyCode, uint32_t charCode,
                KeyModifiers modifiers = {});
  std::u16string classPath() const override;

  uint32_t keyCode() const { return keyCode_; }
  // The UTF-16 unit the key types, 0 for keys that type nothing.
  uint32_t charCode() const { return charCode_; }
  bool ctrlKey() const { return modifiers_.ctrl; }
  bool shiftKey() const { return modifiers_.shift; }
  bool altKey() const { return modifiers_.alt; }

 private:
  uint32_t keyCode_;
  uint32_t charCode_;
  KeyModifiers modifiers_;
};

}  // namespace orvo::platform::input
