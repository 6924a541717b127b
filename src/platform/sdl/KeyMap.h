#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "platform/input/KeyboardEvent.h"

namespace orvo::platform::sdl {

// SDL's keys as the platform's key events name them (input::Keyboard).
class KeyMap {
 public:
  KeyMap() = delete;

  // The key code of a KeyboardEvent for an SDL key: Enter (main and keypad) is 13, Escape
  // and the Android back key are Keyboard::BACK, letters and digits their upper-case ASCII
  // codes, plus the editing and arrow keys of Keyboard. 0 for keys the platform does not
  // report.
  static uint32_t keyCode(SDL_Keycode key);
  // The character the key types with the modifiers `mod` (SDL_Keymod bits): letters in the
  // case Shift and Caps Lock give, digits without Shift, space, and the control characters
  // of Enter (13), Tab (9), Backspace (8) and Delete (127); 0 for any other key. Text proper
  // arrives through the text input, which knows the keyboard layout and the input method.
  static uint32_t charCode(SDL_Keycode key, uint16_t mod);
  // The modifier keys held in `mod` (SDL_Keymod bits); either Ctrl, Shift or Alt counts.
  static input::KeyModifiers modifiers(uint16_t mod);
};

}  // namespace orvo::platform::sdl
