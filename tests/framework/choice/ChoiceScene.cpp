/*
 * Sets up the stage for the choice control tests and compares colours within a tolerance.
 */
#include "ChoiceScene.h"

namespace orvo::framework::component::test {

ChoiceScene::ChoiceScene(int width, int height) : StageScene(width, height) { build({}); }

bool near(uint32_t actual, uint32_t expected, int tolerance) {
  return orvo::tests::colorsNear(actual, expected, tolerance);
}

}  // namespace orvo::framework::component::test
