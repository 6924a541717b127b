#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/component/DragManager.h"
#include "framework/component/UIComponent.h"
#include "framework/system/OrvoSystem.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Value.h"

namespace orvo::framework::component::test {

// A headless stage at 50 frames per second with a root system component of its size (the
// root's empty pointer handlers let every pointer event pass the drag hooks), the theme in
// its initial state (componentHeight 60: wheels 420 high, rows 60 high) and the wall clock
// fixed at `now` (local time), so that "this year" is known. All of it is put back
// afterwards.
class WheelScene {
 public:
  static constexpr double kFrameMs = 20;

  explicit WheelScene(int width = 720, int height = 600);
  ~WheelScene();
  WheelScene(const WheelScene&) = delete;
  WheelScene& operator=(const WheelScene&) = delete;

  // Adds a component to the root at (x, y), below the drag layer, with the given width
  // (height unchanged), without refreshing it.
  void add(const std::shared_ptr<UIComponent>& c, double x = 0, double y = 0, double w = 300);

  void frame() { stage.advance(kFrameMs); }
  // A finger pressed at (x, y) moves by dy in `steps` equal steps one frame apart and lets go;
  // then frames run until every scroll has come to rest (at most 10 seconds).
  void drag(double x, double y, double dy, int steps);
  // Runs frames until no container of the tree is flinging; answers the frames run.
  int settle();

  platform::headless::HeadlessStage stage;
  std::shared_ptr<system::OrvoSystem> root;
  std::shared_ptr<DragManager> layer;

 private:
  std::function<double()> previousClock_;
};

// The wall clock of every WheelScene: 2026-12-26 10:00 in Shanghai.
double sceneNow();

// A handler value that counts its runs.
platform::value::Value counter(int& runs);

std::string utf8(std::u16string_view s);

}  // namespace orvo::framework::component::test
