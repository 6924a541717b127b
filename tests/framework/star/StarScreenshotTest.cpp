#include <gtest/gtest.h>

#include <memory>

#include "StarScene.h"
#include "framework/component/Stars.h"
#include "framework/component/star/Star.h"

namespace orvo::framework::component::test {
namespace {

// Rating rows as the teacher profile shows them, and single stars of other shapes.
TEST(StarScreenshot, RatingRowsAndStars) {
  StarScene scene(720, 420);
  scene.root->setBackgroundColor(0xFFFFFF);
  scene.root->refresh();
  const double ratings[] = {5, 4.5, 3.2, 1, 0};
  for (int i = 0; i < 5; ++i) {
    auto row = std::make_shared<Stars>();
    row->setPercent(ratings[i] * 100 / 5);
    row->setBackgroundColor(0xF8CA3E);
    row->setBorderColor(0xF8CA3E);
    row->setBorderSize(2);
    row->moveTo(20, 20 + i * 50);
    row->sizeChange(300, 40);
    scene.root->addChild(row);
    row->refresh();
  }
  const double points[] = {5, 6, 8};
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_shared<star::Star>();
    s->points = points[i];
    s->percent = 60;
    s->setBorder(true);
    s->moveTo(400 + i * 100, 20);
    s->sizeChange(90, 90);
    scene.root->addChild(s);
    s->refresh();
  }
  EXPECT_TRUE(scene.shot("stars.png"));
  // The last row's stars are empty: white inside the outline.
  EXPECT_TRUE(near(scene.rgb(20 + 20, 220 + 22), 0xFFFFFF));
  EXPECT_TRUE(near(scene.rgb(20 + 20, 20 + 22), 0xF8CA3E));
}

}  // namespace
}  // namespace orvo::framework::component::test
