#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/PixelRect.h"
#include "platform/display/Point.h"
#include "platform/display/Stage.h"
#include "platform/display/StageHost.h"
#include "platform/headless/EventFdWaker.h"
#include "platform/input/InputRouter.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/VirtualClock.h"
#include "platform/system/Clipboard.h"

namespace orvo::platform::headless {

// A stage without a window, for tests and snapshots: it renders into an offscreen surface,
// takes injected input at stage coordinates and runs on a virtual clock that only the caller
// moves. While it lives, its loop is the current main loop.
//
// Touch input: press, move and release drive one touch point, which also acts as the mouse
// (each step produces its touch and its mouse events, in the order InputRouter documents).
// hover, wheel and rightClick are mouse-only. Nothing here advances the clock except
// advance() and drag().
//
// What other threads report to the loop (network answers, a decoder's frames) comes in
// real time: waitForWake() waits for it with the virtual clock standing still, and
// advance() takes whatever has come by then.
class HeadlessStage {
 public:
  explicit HeadlessStage(int width = 720, int height = 1280);
  ~HeadlessStage();
  HeadlessStage(const HeadlessStage&) = delete;
  HeadlessStage& operator=(const HeadlessStage&) = delete;

  display::Stage& stage() { return host_.stage(); }
  const std::shared_ptr<display::Stage>& stageRef() const { return host_.stageRef(); }
  display::StageHost& host() { return host_; }
  input::InputRouter& input() { return host_.input(); }
  loop::MainLoop& loop() { return loop_; }
  loop::VirtualClock& clock() { return clock_; }
  // The stage's own clipboard, in memory: the current one while the stage lives.
  system::MemoryClipboard& clipboard() { return clipboard_; }

  void press(double x, double y, int touchPointId = 0);
  void move(double x, double y, int touchPointId = 0);
  void release(double x, double y, int touchPointId = 0);
  // press and release at one point, no time between.
  void tap(double x, double y, int touchPointId = 0);
  // press at `from`, `steps` moves along the straight line, each `stepMs` later on the
  // virtual clock, the last one at `to`, then release at `to`.
  void drag(display::Point from, display::Point to, int steps = 10, double stepMs = 16);
  void hover(double x, double y);
  void wheel(double x, double y, int delta);
  void rightClick(double x, double y);
  // key down and key up; false when a listener prevented the default of either.
  bool key(uint32_t keyCode, uint32_t charCode = 0, input::KeyModifiers modifiers = {});
  bool keyDown(uint32_t keyCode, uint32_t charCode = 0, input::KeyModifiers modifiers = {});
  bool keyUp(uint32_t keyCode, uint32_t charCode = 0, input::KeyModifiers modifiers = {});
  void type(std::u16string text);

  // Steps the virtual clock: due timers and frames run in order.
  void advance(double ms) { loop_.advance(ms); }
  // One turn of a loop that waits, the virtual clock standing still: runs what is queued or
  // signalled already (a transfer the caller has started goes out there); when no wake
  // source was signalled, waits at most `realMs` of real time for one to be and runs it and
  // what it queues. Answers whether a signalled source ran.
  bool waitForWake(double realMs);
  void resize(int width, int height) { host_.resize(width, height); }

  // Draws what changed and answers the dirty rectangles.
  const std::vector<display::PixelRect>& render() { return host_.render(); }
  // The rendered pixel (rendering first) as unpremultiplied ARGB; 0 outside the stage.
  uint32_t getPixel(int x, int y);
  // Renders and writes a PNG snapshot; false when the file cannot be written.
  bool writePng(const std::string& path);

 private:
  loop::VirtualClock clock_;
  // Outlives the loop, which calls it from other threads until it goes.
  EventFdWaker waker_;
  loop::MainLoop loop_;
  display::StageHost host_;
  system::MemoryClipboard clipboard_;
  system::Clipboard* previousClipboard_ = nullptr;
};

}  // namespace orvo::platform::headless
