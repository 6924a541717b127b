/*
 * Drives a stage from code: injected input goes to the host's input router, virtual time moves
 * through the loop, and pixels are read back after a render. The constructor hooks in the waker
 * and the in-memory clipboard, and the destructor unhooks them. Only waitForWake() waits in real
 * time.
 */
#include "platform/headless/HeadlessStage.h"

#include <algorithm>
#include <chrono>

#include "platform/net/SystemBrowser.h"

namespace orvo::platform::headless {

// Relies on the declaration order of the members: clock before loop, loop before host.
HeadlessStage::HeadlessStage(int width, int height) : loop_(clock_), host_(width, height, loop_) {
  // A headless run has no desktop to open an address on: it is recorded for the test instead.
  net::SystemBrowser::recordInsteadOfOpening(true);
  loop_.setWaker(&waker_);
  previousClipboard_ = system::Clipboard::install(&clipboard_);
}

HeadlessStage::~HeadlessStage() {
  loop_.setWaker(nullptr);
  // Gives back the clipboard it replaced, unless a stage made later is still using its own.
  if (&system::Clipboard::current() == &clipboard_) system::Clipboard::install(previousClipboard_);
}

bool HeadlessStage::waitForWake(double realMs) {
  using Steady = std::chrono::steady_clock;
  const auto start = Steady::now();
  // Asked before runDue(), which takes the signals; afterwards it could not be told whether one
  // had run.
  bool woken = loop_.hasSignals();
  loop_.runDue();
  if (woken) return true;
  // The eventfd may still hold a wake-up whose signal a turn has taken since.
  while (!woken) {
    // Counted from the start, so a stale wake-up does not extend the wait: with realMs 50 and 20
    // ms gone, 30 remain.
    const double left =
        realMs - std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    // A spent budget still polls once without blocking.
    if (!waker_.wait(std::max(0.0, left))) break;
    woken = loop_.hasSignals();
  }
  loop_.runDue();
  return woken;
}

void HeadlessStage::press(double x, double y, int id) { input().pointerDown(id, x, y); }

void HeadlessStage::move(double x, double y, int id) { input().pointerMove(id, x, y); }

void HeadlessStage::release(double x, double y, int id) { input().pointerUp(id, x, y); }

void HeadlessStage::tap(double x, double y, int id) {
  press(x, y, id);
  release(x, y, id);
}

void HeadlessStage::drag(display::Point from, display::Point to, int steps, double stepMs) {
  // At least one move, which also keeps the division below from dividing by zero.
  steps = std::max(1, steps);
  press(from.x, from.y);
  for (int i = 1; i <= steps; ++i) {
    advance(stepMs);
    // From x 0 to 100 in 4 steps, the moves land at 25, 50, 75 and 100.
    double t = double(i) / steps;
    move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
  }
  release(to.x, to.y);
}

void HeadlessStage::hover(double x, double y) { input().mouseHover(x, y); }

void HeadlessStage::wheel(double x, double y, int delta) { input().mouseWheel(x, y, delta); }

void HeadlessStage::rightClick(double x, double y) { input().rightClick(x, y); }

bool HeadlessStage::key(uint32_t keyCode, uint32_t charCode, input::KeyModifiers modifiers) {
  // Both are sent before the answers are combined, so a prevented key down does not suppress the
  // key up.
  bool down = keyDown(keyCode, charCode, modifiers);
  bool up = keyUp(keyCode, charCode, modifiers);
  return down && up;
}

bool HeadlessStage::keyDown(uint32_t keyCode, uint32_t charCode, input::KeyModifiers modifiers) {
  return input().keyDown(keyCode, charCode, modifiers);
}

bool HeadlessStage::keyUp(uint32_t keyCode, uint32_t charCode, input::KeyModifiers modifiers) {
  return input().keyUp(keyCode, charCode, modifiers);
}

void HeadlessStage::type(std::u16string text) { input().textInput(std::move(text)); }

uint32_t HeadlessStage::getPixel(int x, int y) {
  render();
  return host_.surface().getPixel(x, y);
}

bool HeadlessStage::writePng(const std::string& path) {
  render();
  return host_.surface().writePng(path);
}

}  // namespace orvo::platform::headless
