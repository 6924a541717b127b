/*
 * Checks how KeyMap turns SDL key codes and modifier bits into the platform's key codes,
 * characters and held-key flags. keyCode() goes by the key alone, charCode() by key and modifiers,
 * and modifiers() by the bits alone, so plain tables suffice and no window or event is needed.
 */
#include "platform/sdl/KeyMap.h"

#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"

using orvo::platform::input::Keyboard;
using orvo::platform::sdl::KeyMap;

namespace {

TEST(KeyMap, SdlKeysBecomeThePlatformKeyAndCharacterCodes) {
  // A keyCode of 0 marks a key that is not reported, a charCode of 0 a key without a character.
  // Shift and Caps Lock cancel each other for letters: q with both gives 'q'. Shift with 7 gives 0
  // rather than '7'.
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    uint32_t keyCode;
    uint32_t charCode;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, 13, 13},
      {SDLK_KP_ENTER, KMOD_NONE, 13, 13},
      {SDLK_ESCAPE, KMOD_NONE, Keyboard::BACK, 0},
      {SDLK_AC_BACK, KMOD_NONE, Keyboard::BACK, 0},
      {SDLK_LEFT, KMOD_NONE, Keyboard::LEFT, 0},
      {SDLK_UP, KMOD_NONE, Keyboard::UP, 0},
      {SDLK_RIGHT, KMOD_NONE, Keyboard::RIGHT, 0},
      {SDLK_DOWN, KMOD_NONE, Keyboard::DOWN, 0},
      {SDLK_BACKSPACE, KMOD_NONE, Keyboard::BACKSPACE, 8},
      {SDLK_DELETE, KMOD_NONE, Keyboard::DELETE, 127},
      {SDLK_TAB, KMOD_NONE, Keyboard::TAB, 9},
      {SDLK_SPACE, KMOD_NONE, Keyboard::SPACE, 32},
      {SDLK_HOME, KMOD_NONE, Keyboard::HOME, 0},
      {SDLK_PAGEDOWN, KMOD_NONE, Keyboard::PAGE_DOWN, 0},
      {SDLK_LSHIFT, KMOD_LSHIFT, Keyboard::SHIFT, 0},
      {SDLK_RCTRL, KMOD_RCTRL, Keyboard::CONTROL, 0},
      // Letters carry their upper-case code; the character follows Shift and Caps Lock.
      {SDLK_a, KMOD_NONE, 'A', 'a'},
      {SDLK_z, KMOD_LSHIFT, 'Z', 'Z'},
      {SDLK_q, KMOD_CAPS, 'Q', 'Q'},
      {SDLK_q, KMOD_CAPS | KMOD_RSHIFT, 'Q', 'q'},
      {SDLK_0, KMOD_NONE, '0', '0'},
      {SDLK_7, KMOD_LSHIFT, '7', 0},
      // Keys the platform does not name are not reported.
      {SDLK_F5, KMOD_NONE, 0, 0},
      {SDLK_CAPSLOCK, KMOD_NONE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " mod " << c.mod);
    EXPECT_EQ(KeyMap::keyCode(c.key), c.keyCode);
    EXPECT_EQ(KeyMap::charCode(c.key, c.mod), c.charCode);
  }
}

TEST(KeyMap, EitherCtrlShiftOrAltKeyCountsAsHeld) {
  // SDL has separate bits for the left and right keys, and either one is enough. The lock bits
  // must not leak in: Caps Lock changes a letter's character but does not count as Shift.
  struct Case {
    uint16_t mod;
    bool ctrl, shift, alt;
  } cases[] = {
      {KMOD_NONE, false, false, false},
      {KMOD_LCTRL, true, false, false},
      {KMOD_RCTRL, true, false, false},
      {KMOD_RSHIFT, false, true, false},
      {KMOD_LALT, false, false, true},
      {KMOD_LCTRL | KMOD_LSHIFT, true, true, false},
      {KMOD_CAPS | KMOD_NUM, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mod " << c.mod);
    const auto held = KeyMap::modifiers(c.mod);
    EXPECT_EQ(held.ctrl, c.ctrl);
    EXPECT_EQ(held.shift, c.shift);
    EXPECT_EQ(held.alt, c.alt);
  }
}

}  // namespace
