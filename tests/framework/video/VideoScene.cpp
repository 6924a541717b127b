#include "VideoScene.h"

#include "framework/component/DragManager.h"

namespace orvo::framework::component::test {

VideoScene::VideoScene(int width, int height) : StageScene(width, height) {
  build({.background = kGround, .dragHooks = true, .dragLayer = true});
}

void VideoScene::quiet() { stage.advance(DragManager::kQuietTimeMs + 50); }

bool near(uint32_t actual, uint32_t expected, int tolerance) {
  return orvo::tests::colorsNear(actual, expected, tolerance);
}

}  // namespace orvo::framework::component::test
