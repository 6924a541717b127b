#include "StarScene.h"

namespace orvo::framework::component::test {

StarScene::StarScene(int width, int height) : StageScene(width, height) {
  build({.background = kGround});
}

bool near(uint32_t actual, uint32_t expected, int tolerance) {
  return orvo::tests::colorsNear(actual, expected, tolerance);
}

}  // namespace orvo::framework::component::test
