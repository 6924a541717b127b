#pragma once

namespace orvo::platform::sdl {

// SDL's video (and with it the event) subsystem, initialised for as long as this object
// lives. SDL counts initialisations, so several may live at once.
class VideoSubsystem {
 public:
  // Raises std::runtime_error with SDL's message when no video driver can start (no display,
  // or SDL_VIDEODRIVER names a driver that is not there).
  VideoSubsystem();
  ~VideoSubsystem();
  VideoSubsystem(const VideoSubsystem&) = delete;
  VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

}  // namespace orvo::platform::sdl
