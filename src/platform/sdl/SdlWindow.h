#pragma once

#include <memory>
#include <string>

#include "platform/display/StageHost.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/system/Clipboard.h"

namespace orvo::platform::sdl {

class SdlClipboard;
class WindowSession;

// The app in a real window: a resizable desktop window showing a stage, driven by the
// device's clocks. While it lives, its loop is the current main loop.
//
//   SdlWindow window;
//   display::StageHost& host = window.open();
//   host.stage().addChild(...);
//   window.run();  // until the window is closed
//
// The stage has the window's size in device pixels and follows it when the window is
// resized (the app scales itself to that width). Input: the left mouse button acts as one
// touch point (press, drag, release give its touch and mouse events), motion with no button
// held is hover, the wheel and the right button (a right click on release) are mouse-only;
// keys go to the focused object (Escape and the Android back key as Keyboard::BACK), typed
// text through the system's text input, which is on exactly while the focused object wants
// it (Stage::wantsTextInput). The stage's cursor name, cursor visibility, frame rate and
// full-screen requests act on the window. Each frame draws what changed and uploads only
// those rectangles to the window. While the window is open, the window system's clipboard is
// the app's (system::Clipboard).
class SdlWindow {
 public:
  struct Options {
    // The window's title (UTF-8).
    std::string title = "Tavelo";
    // The size asked for, in screen points.
    int width = 720;
    int height = 1280;
    // Scale the asked size down, proportions kept, until it fits the screen's usable area.
    bool fitToScreen = true;
  };

  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and answers the host of its stage. Raises std::runtime_error when no
  // window can be had (no display, no video driver) and std::logic_error when the window is
  // open already.
  display::StageHost& open(const Options& options);
  display::StageHost& open() { return open(Options()); }
  bool isOpen() const { return session_ != nullptr; }
  // The open window's host; raises std::logic_error before open().
  display::StageHost& host();
  loop::MainLoop& loop() { return loop_; }

  // Runs the main loop until the window is closed or quit() is called: each turn runs the
  // due work, then sleeps in the window system until an event comes, another thread wakes
  // the loop (a network answer) or the next work is due (it never spins). Raises std::logic_error
  // before open().
  void run();
  void quit() { loop_.quit(); }
  // One turn of run() that waits at most `maxWaitMs` for window events (for callers that
  // drive the window themselves, such as tests).
  void pump(double maxWaitMs);
  // Whether the user has closed the window.
  bool closed() const;

 private:
  WindowSession& session();

  loop::SystemClock clock_;
  loop::MainLoop loop_;
  std::unique_ptr<WindowSession> session_;
  std::unique_ptr<SdlClipboard> clipboard_;
  system::Clipboard* previousClipboard_ = nullptr;
};

}  // namespace orvo::platform::sdl
