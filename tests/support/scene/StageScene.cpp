/*
 * Puts a root component on a headless stage for a test and takes it off again. build() resets the
 * theme, makes and refreshes the root, then adds the optional drag layer and pointer handlers.
 * tearDown() undoes this and resets the shared theme, and the drag service if build() had reset
 * it, so that one scene leaves nothing to the next.
 */
#include "support/scene/StageScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/system/Theme.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

namespace orvo::tests {

using framework::component::DragManager;
using framework::component::UIComponent;
using framework::system::Theme;

StageScene::StageScene(int width, int height)
    : stage(width, height), width_(width), height_(height) {}

StageScene::~StageScene() { tearDown(); }

void StageScene::build(const Setup& setup) {
  dragHooks_ = setup.dragHooks;
  Theme::reset();
  if (dragHooks_) DragManager::reset();
  root = std::make_shared<framework::system::OrvoSystem>();
  root->sizeChange(width_, height_);
  if (setup.background) root->setBackgroundColor(*setup.background);
  // Has to come before the refresh below, so that the root's first refresh already sees the style.
  if (!setup.style.empty()) Theme::applyStyle(setup.style, width_, 160);
  root->refresh();
  stage.stage().addChild(root);
  if (setup.dragLayer) {
    layer = std::make_shared<DragManager>();
    layer->sizeChange(width_, height_);
    root->addChild(layer);
  }
  if (dragHooks_) {
    auto nothing = platform::value::makeFunction([] {});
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
}

void StageScene::tearDown() {
  // The root doubles as the built flag, which makes a second call, such as the destructor's, do
  // nothing.
  if (!root) return;
  root->destory();
  layer.reset();
  stage.stage().removeChild(root.get());
  root.reset();
  if (dragHooks_) DragManager::reset();
  Theme::reset();
}

void StageScene::addBelowLayer(const std::shared_ptr<UIComponent>& c) {
  if (layer)
    root->addChildAt(c, root->getChildIndex(layer.get()));
  else
    root->addChild(c);
}

uint32_t StageScene::rgb(double x, double y) {
  return stage.getPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}

void StageScene::tapAt(const UIComponent& c, double x, double y) {
  const platform::display::Point p = c.localToGlobal({x, y});
  stage.tap(p.x, p.y);
}

bool StageScene::shot(const std::string& name) {
  const char* dir = std::getenv("TAVELO_SHOT_DIR");
  // TempDir() already ends in a separator, so only the folder from the environment gets one.
  return stage.writePng((dir ? std::string(dir) + "/" : ::testing::TempDir()) + name);
}

bool colorsNear(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    // For example 0x336699 against 0x33669F differs only in blue, 153 to 159, and passes with a
    // tolerance of 6 but not 5.
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

std::string utf8(std::u16string_view s) { return platform::value::toUtf8(s); }

}  // namespace orvo::tests
