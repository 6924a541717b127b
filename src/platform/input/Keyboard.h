#pragma once

#include <cstdint>

namespace orvo::platform::input {

// Key codes of KeyboardEvent. Letters and digits use their upper-case ASCII codes.
struct Keyboard {
  static constexpr uint32_t BACKSPACE = 8;
  static constexpr uint32_t TAB = 9;
  static constexpr uint32_t ENTER = 13;
  static constexpr uint32_t SHIFT = 16;
  static constexpr uint32_t CONTROL = 17;
  static constexpr uint32_t ESCAPE = 27;
  static constexpr uint32_t SPACE = 32;
  static constexpr uint32_t PAGE_UP = 33;
  static constexpr uint32_t PAGE_DOWN = 34;
  static constexpr uint32_t END = 35;
  static constexpr uint32_t HOME = 36;
  static constexpr uint32_t LEFT = 37;
  static constexpr uint32_t UP = 38;
  static constexpr uint32_t RIGHT = 39;
  static constexpr uint32_t DOWN = 40;
  static constexpr uint32_t DELETE = 46;
  // The device's back key (a window backend also reports Escape as this key).
  static constexpr uint32_t BACK = 0x01000016;
};

}  // namespace orvo::platform::input
