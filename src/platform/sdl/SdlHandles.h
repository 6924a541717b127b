#pragma once

#include <SDL.h>

#include <memory>

namespace orvo::platform::sdl {

// Owning handles of SDL objects: each kind is its own move-only type that destroys the
// object with SDL's matching function. A handle never outlives the VideoSubsystem it was
// made under (the owner declares the subsystem first).
template <auto Destroy>
struct SdlDeleter {
  template <class T>
  void operator()(T* object) const {
    if (object) Destroy(object);
  }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter<&SDL_DestroyWindow>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter<&SDL_DestroyRenderer>>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter<&SDL_DestroyTexture>>;
using CursorHandle = std::unique_ptr<SDL_Cursor, SdlDeleter<&SDL_FreeCursor>>;

}  // namespace orvo::platform::sdl
