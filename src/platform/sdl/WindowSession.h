#pragma once

#include <SDL.h>

#include <memory>

#include "platform/display/Point.h"
#include "platform/display/Stage.h"
#include "platform/display/StageHost.h"
#include "platform/loop/MainLoop.h"
#include "platform/sdl/Cursors.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlWaker.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/VideoSubsystem.h"

namespace orvo::platform::sdl {

// One open window of SdlWindow: the SDL window, its renderer and the streaming texture the
// stage's pixels are uploaded to, the stage host on the window's main loop, and the
// translation of SDL's events into the host's input.
class WindowSession {
 public:
  // Raises std::runtime_error with SDL's message when the window cannot be made.
  WindowSession(const SdlWindow::Options& options, loop::MainLoop& loop);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  display::StageHost& host() { return *host_; }

  // Waits at most `maxWaitMs` (0: not at all; infinity: until one comes) for a window event
  // or a wake-up of the loop (SdlWaker), then handles every event that is queued, and brings the
  // text input and the cursor in line with the stage.
  void handleEvents(double maxWaitMs);
  // Whether the user asked to close the window.
  bool closed() const { return closed_; }

 private:
  void handle(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void handleButton(const SDL_MouseButtonEvent& event, bool down);
  void handleKey(const SDL_KeyboardEvent& event, bool down);
  // Window points -> stage pixels.
  display::Point toStage(int x, int y) const;
  // Ends a touch left open when the window loses the mouse mid-press.
  void releasePointer();

  // The frame listener: draws what changed, uploads those rectangles and presents.
  void frame();
  void present();
  void makeTexture(int width, int height);
  void followWindowSize();
  void applyDisplayState(display::DisplayState requested);
  void reportDisplayState();
  void syncStageRequests();

  loop::MainLoop& loop_;
  VideoSubsystem video_;
  // Ends the event wait when another thread reports to the loop.
  SdlWaker waker_{loop_};
  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle texture_;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  // The whole surface goes up at the next frame (a new texture holds no pixels yet).
  bool uploadAll_ = true;
  Cursors cursors_;
  std::unique_ptr<display::StageHost> host_;
  // Device pixels per window point (above 1 on high-density screens).
  double pixelScaleX_ = 1;
  double pixelScaleY_ = 1;
  display::Point mouse_;
  bool leftDown_ = false;
  bool textInput_ = false;
  bool closed_ = false;
};

}  // namespace orvo::platform::sdl
