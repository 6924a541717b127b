#include "WheelScene.h"

#include "framework/component/Container.h"
#include "platform/input/Event.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {

using platform::system::WallClock;
using platform::value::makeFunction;

double sceneNow() { return platform::system::LocalTime::make(2026, 11, 26, 10, 0); }

WheelScene::WheelScene(int width, int height) : StageScene(width, height) {
  Container::canScroll = true;
  previousClock_ = WallClock::setSource([] { return sceneNow(); });
  stage.stage().setFrameRate(1000 / kFrameMs);
  build({.dragHooks = true, .dragLayer = true});
}

WheelScene::~WheelScene() {
  tearDown();
  WallClock::setSource(previousClock_);
}

void WheelScene::add(const std::shared_ptr<UIComponent>& c, double x, double y, double w) {
  c->moveTo(x, y);
  c->setWidth(w);
  addBelowLayer(c);
}

namespace {
bool anyTicking(const platform::display::DisplayObject& d) {
  if (d.hasEventListener(platform::input::Event::ENTER_FRAME)) return true;
  if (const auto* c = dynamic_cast<const platform::display::DisplayObjectContainer*>(&d))
    for (const auto& child : c->children())
      if (anyTicking(*child)) return true;
  return false;
}
}  // namespace

int WheelScene::settle() {
  int frames = 0;
  while (frames < 500 && anyTicking(*root)) {
    frame();
    ++frames;
  }
  return frames;
}

void WheelScene::drag(double x, double y, double dy, int steps) {
  stage.press(x, y);
  for (int i = 1; i <= steps; ++i) {
    frame();
    stage.move(x, y + dy * i / steps);
  }
  stage.release(x, y + dy);
  settle();
}

platform::value::Value counter(int& runs) {
  return platform::value::Value(makeFunction([&runs] { ++runs; }));
}

}  // namespace orvo::framework::component::test
