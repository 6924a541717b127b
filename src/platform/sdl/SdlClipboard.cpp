/*
 * Passes clipboard text between SDL's UTF-8 and the platform's UTF-16.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

#include <string>

#include "platform/debug/Trace.h"
#include "platform/value/Utf.h"

namespace orvo::platform::sdl {

std::u16string SdlClipboard::text() const {
  char* utf8 = SDL_GetClipboardText();  // "" when empty or failed; freed by the caller
  if (utf8 == nullptr) return u"";
  std::u16string text = value::fromUtf8(utf8);
  // The buffer belongs to SDL's allocator and is released only after the conversion has read it.
  SDL_free(utf8);
  return text;
}

void SdlClipboard::setText(std::u16string_view text) {
  if (SDL_SetClipboardText(value::toUtf8(text).c_str()) != 0)
    debug::Trace::write(std::string("clipboard: ") + SDL_GetError());
}

}  // namespace orvo::platform::sdl
