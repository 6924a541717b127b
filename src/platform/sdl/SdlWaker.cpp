#include "platform/sdl/SdlWaker.h"

#include "platform/loop/MainLoop.h"

namespace orvo::platform::sdl {

SdlWaker::SdlWaker(loop::MainLoop& loop) : loop_(loop) { loop_.setWaker(this); }

SdlWaker::~SdlWaker() { loop_.setWaker(nullptr); }

Uint32 SdlWaker::eventType() {
  // One type for the process; SDL hands out thousands, and without one the user-event
  // type does as well, as nothing else in the app pushes events.
  static const Uint32 type = [] {
    const Uint32 registered = SDL_RegisterEvents(1);
    return registered == Uint32(-1) ? Uint32(SDL_USEREVENT) : registered;
  }();
  return type;
}

void SdlWaker::wake() {
  SDL_Event event{};
  event.type = eventType();
  // A full queue refuses it, and a full queue ends the wait anyway.
  SDL_PushEvent(&event);
}

}  // namespace orvo::platform::sdl
