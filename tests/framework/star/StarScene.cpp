/*
 * Sets up the stage on which the star tests draw, with a coloured root component that fills it,
 * and converts between component and stage coordinates for taps. The theme is reset before the
 * root is created and again after the root is gone, so that neither sees another test's styles.
 */
#include "StarScene.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/system/Theme.h"

namespace orvo::framework::component::test {

using system::Theme;

StarScene::StarScene(int width, int height) : stage(width, height) {
  Theme::reset();
  root = std::make_shared<system::OrvoSystem>();
  root->sizeChange(width, height);
  root->setBackgroundColor(kGround);
  root->refresh();
  stage.stage().addChild(root);
}

StarScene::~StarScene() {
  // Destroyed while still on the stage, then detached and released.
  root->destory();
  stage.stage().removeChild(root.get());
  root.reset();
  Theme::reset();
}

void StarScene::tapAt(const UIComponent& c, double x, double y) {
  const platform::display::Point p = c.localToGlobal({x, y});
  stage.tap(p.x, p.y);
}

bool StarScene::shot(const std::string& name) {
  const char* dir = std::getenv("TAVELO_SHOT_DIR");
  return stage.writePng((dir ? std::string(dir) + "/" : ::testing::TempDir()) + name);
}

bool near(uint32_t actual, uint32_t expected, int tolerance) {
  // Shifts of 0, 8 and 16 compare blue, green and red; higher bits are ignored.
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

}  // namespace orvo::framework::component::test
