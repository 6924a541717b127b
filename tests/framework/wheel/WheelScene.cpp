/*
 * Builds the stage on which the wheel tests run and plays pointer input on it frame by frame. The
 * constructor resets the global theme, drag and scroll state and fixes the wall clock before it
 * creates the root; the destructor takes the tree down first and then restores the clock. drag()
 * mixes pointer moves with frames and ends in settle(), which runs frames until nothing in the
 * tree listens for them.
 */
#include "WheelScene.h"

#include "framework/component/Container.h"
#include "framework/system/Theme.h"
#include "platform/input/Event.h"
#include "platform/system/LocalTime.h"
#include "platform/system/WallClock.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {

using platform::system::WallClock;
using platform::value::makeFunction;
using system::Theme;

double sceneNow() { return platform::system::LocalTime::make(2026, 11, 26, 10, 0); }

WheelScene::WheelScene(int width, int height) : stage(width, height) {
  Theme::reset();
  DragManager::reset();
  Container::canScroll = true;
  // setSource answers the source it replaces, which the destructor puts back.
  previousClock_ = WallClock::setSource([] { return sceneNow(); });
  stage.stage().setFrameRate(1000 / kFrameMs);
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->refresh();
  stage.stage().addChild(root);
  layer = std::make_shared<DragManager>();
  layer->sizeChange(width, height);
  root->addChild(layer);
  auto nothing = makeFunction([] {});
  root->setMouseMove(nothing);
  root->setTouchMove(nothing);
  root->setMouseOut(nothing);
  root->setTouchOut(nothing);
  root->setMouseUp(nothing);
  root->setTouchEnd(nothing);
  root->setMouseDown(nothing);
  root->setTouchBegin(nothing);
  root->setReleaseOutside(nothing);
}

WheelScene::~WheelScene() {
  root->destory();
  layer.reset();
  // removeChild takes a plain pointer, so the root is released only after it has left the stage.
  stage.stage().removeChild(root.get());
  root.reset();
  WallClock::setSource(previousClock_);
  DragManager::reset();
  Theme::reset();
}

void WheelScene::add(const std::shared_ptr<UIComponent>& c, double x, double y, double w) {
  c->moveTo(x, y);
  c->setWidth(w);
  // Inserting at the drag layer's own index puts the component above those added earlier and keeps
  // the layer on top.
  root->addChildAt(c, root->getChildIndex(layer.get()));
}

namespace {
// A listener for ENTER_FRAME is taken as the sign of a running scroll, searched for through the
// whole subtree.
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
  // The limit of 500 frames of 20 ms ends the wait after 10 seconds if something never stops; the
  // answer is then 500.
  while (frames < 500 && anyTicking(*root)) {
    frame();
    ++frames;
  }
  return frames;
}

void WheelScene::drag(double x, double y, double dy, int steps) {
  stage.press(x, y);
  // A frame passes before each move, so the scroll sees time go by between positions. With dy =
  // -60 and 10 steps the finger goes to y - 6, y - 12 and so on to y - 60.
  for (int i = 1; i <= steps; ++i) {
    frame();
    stage.move(x, y + dy * i / steps);
  }
  stage.release(x, y + dy);
  settle();
}

// The handler keeps a reference, so the counter must outlive every component that holds it.
platform::value::Value counter(int& runs) {
  return platform::value::Value(makeFunction([&runs] { ++runs; }));
}

std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }

}  // namespace orvo::framework::component::test
