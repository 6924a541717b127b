/*
 * Ties a main loop to one window session and puts SDL's clipboard in place while the window
 * exists. open() creates the session; run() and pump() then alternate loop work with the session's
 * event handling.
 */
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <stdexcept>

#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/WindowSession.h"

namespace orvo::platform::sdl {

SdlWindow::SdlWindow() : loop_(clock_) {}

SdlWindow::~SdlWindow() {
  // Restores the earlier clipboard only if ours is still current, so a later installation is not
  // overwritten.
  if (clipboard_ && &system::Clipboard::current() == clipboard_.get())
    system::Clipboard::install(previousClipboard_);
}

display::StageHost& SdlWindow::open(const Options& options) {
  if (session_) throw std::logic_error("the window is open already");
  // Made first: if this throws, session_ stays null and no clipboard has been installed.
  session_ = std::make_unique<WindowSession>(options, loop_);
  clipboard_ = std::make_unique<SdlClipboard>();
  previousClipboard_ = system::Clipboard::install(clipboard_.get());
  return session_->host();
}

display::StageHost& SdlWindow::host() { return session().host(); }

WindowSession& SdlWindow::session() {
  if (!session_) throw std::logic_error("the window is not open");
  return *session_;
}

void SdlWindow::run() {
  WindowSession& s = session();
  if (s.closed()) return;
  loop_.run([this, &s](double maxWaitMs) {
    s.handleEvents(maxWaitMs);
    if (s.closed()) loop_.quit();
  });
}

void SdlWindow::pump(double maxWaitMs) {
  WindowSession& s = session();
  double untilDue = loop_.runDue();
  // The shorter wait wins: with work due in 5 ms and maxWaitMs 16, it waits at most 5.
  s.handleEvents(std::min(untilDue, maxWaitMs));
}

bool SdlWindow::closed() const { return session_ && session_->closed(); }

}  // namespace orvo::platform::sdl
