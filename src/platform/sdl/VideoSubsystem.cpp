#include "platform/sdl/VideoSubsystem.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace orvo::platform::sdl {

VideoSubsystem::VideoSubsystem() {
  // The app has its own main(); SDL's start-up wrapper is not used.
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("SDL video cannot start: ") + SDL_GetError());
}

VideoSubsystem::~VideoSubsystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user also drops SDL's process-wide state (hints, the event queue).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace orvo::platform::sdl
