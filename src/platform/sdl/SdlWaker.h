#pragma once

#include <SDL.h>

#include "platform/loop/Waker.h"

namespace orvo::platform::loop {
class MainLoop;
}

namespace orvo::platform::sdl {

// The SDL backend's Waker: wake() pushes an event of a type of its own into SDL's queue,
// which ends the window's wait for events (SDL_PushEvent is safe from any thread); the
// window's event handling takes it as nothing else. It is its loop's waker for as long as
// it lives, and lives under a VideoSubsystem.
class SdlWaker : public loop::Waker {
 public:
  explicit SdlWaker(loop::MainLoop& loop);
  ~SdlWaker() override;
  SdlWaker(const SdlWaker&) = delete;
  SdlWaker& operator=(const SdlWaker&) = delete;

  void wake() override;
  // The event type that wake() pushes.
  static Uint32 eventType();

 private:
  loop::MainLoop& loop_;
};

}  // namespace orvo::platform::sdl
