#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/PixelRect.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"
#include "platform/input/InputRouter.h"
#include "platform/loop/MainLoop.h"

namespace orvo::platform::display {

// What any backend (a window, or headless) runs the app with: a stage at a size, the input
// router that takes the backend's input, the stage's frames on a main loop and a surface the
// stage is rendered into. A backend creates the host, feeds input(), drives loop() with its
// clock, and after a frame calls render() and shows the dirty rectangles of surface().
//
// Each frame of the loop broadcasts Event::ENTER_FRAME and then runs the frame listener (a
// window backend renders and uploads there). The stage's frame rate sets the loop's.
class StageHost {
 public:
  StageHost(int width, int height, loop::MainLoop& loop);
  ~StageHost();
  StageHost(const StageHost&) = delete;
  StageHost& operator=(const StageHost&) = delete;

  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stageRef() const { return stage_; }
  input::InputRouter& input() { return input_; }
  loop::MainLoop& loop() { return loop_; }

  // The window changed size: the stage follows (dispatching its resize event) and the next
  // render draws everything into a surface of the new size.
  void resize(int width, int height);

  // Runs after every frame's ENTER_FRAME.
  void setFrameListener(std::function<void()> listener) { frameListener_ = std::move(listener); }

  // Draws what changed since the last call into surface() and answers the dirty rectangles
  // (empty: nothing to show anew).
  const std::vector<PixelRect>& render();
  const Surface& surface() const { return surface_; }

 private:
  void frame();

  loop::MainLoop& loop_;
  std::shared_ptr<Stage> stage_;
  input::InputRouter input_;
  Renderer renderer_;
  Surface surface_;
  std::function<void()> frameListener_;
};

}  // namespace orvo::platform::display
