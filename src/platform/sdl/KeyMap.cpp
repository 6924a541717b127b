/*
 * Translates SDL key codes and modifier bits into the platform's key codes, characters and
 * modifier flags. The functions are stateless and independent: keyCode() ignores modifiers, so a
 * letter has one code, while charCode() applies Shift and Caps Lock.
 */
#include "platform/sdl/KeyMap.h"

#include "platform/input/Keyboard.h"

namespace orvo::platform::sdl {

using input::Keyboard;

uint32_t KeyMap::keyCode(SDL_Keycode key) {
  // SDL numbers the letters consecutively in lower-case ASCII, so SDLK_c gives 'A' + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return uint32_t('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return uint32_t(key);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Keyboard::BACK;
    case SDLK_BACKSPACE:
      return Keyboard::BACKSPACE;
    case SDLK_TAB:
      return Keyboard::TAB;
    case SDLK_SPACE:
      return Keyboard::SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Keyboard::CONTROL;
    case SDLK_PAGEUP:
      return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN:
      return Keyboard::PAGE_DOWN;
    case SDLK_END:
      return Keyboard::END;
    case SDLK_HOME:
      return Keyboard::HOME;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_DELETE:
      return Keyboard::DELETE;
    default:
      return 0;
  }
}

input::KeyModifiers KeyMap::modifiers(uint16_t mod) {
  // Each KMOD mask joins the left and right key bits, so a nonzero result means at least one of
  // the two is held.
  return {(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0};
}

uint32_t KeyMap::charCode(SDL_Keycode key, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (key >= SDLK_a && key <= SDLK_z) {
    // Shift and Caps Lock cancel out: for SDLK_a either one alone gives 65, both or neither give
    // 97.
    bool upper = shift != ((mod & KMOD_CAPS) != 0);
    return uint32_t((upper ? 'A' : 'a') + (key - SDLK_a));
  }
  // What a shifted digit types depends on the keyboard layout, so it is left to the text input.
  if (key >= SDLK_0 && key <= SDLK_9) return shift ? 0 : uint32_t(key);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_TAB:
      return 9;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_DELETE:
      return 127;
    case SDLK_SPACE:
      return 32;
    default:
      return 0;
  }
}

}  // namespace orvo::platform::sdl
