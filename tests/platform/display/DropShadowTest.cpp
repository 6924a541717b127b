#include <gtest/gtest.h>

#include <memory>

#include "PixelProbe.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"

using namespace orvo::platform::display;

namespace {

class DropShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box->setX(50);
    box->setY(50);
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 40, 40);
    DropShadowFilter f;
    f.distance = 10;
    f.angle = 45;
    f.blurX = f.blurY = 4;
    box->setFilters({f});
    stage->addChild(box);
  }
  uint32_t at(int x, int y) {
    renderer.render(*stage, surface);
    return surface.getPixel(x, y);
  }

  std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
  std::shared_ptr<Sprite> box = std::make_shared<Sprite>();
  Surface surface{200, 200};
  Renderer renderer;
};

TEST_F(DropShadowTest, ShadowLiesUnderAndBesideTheObjectBlurred) {
  EXPECT_TRUE(colorNear(at(70, 70), 0xFFFF0000, 0));   // the object covers its shadow
  EXPECT_TRUE(colorNear(at(93, 75), 0xFF000000, 10));  // shadow beside it
  EXPECT_TRUE(colorNear(at(45, 45), 0xFFFFFFFF, 0));   // nothing up and left
  EXPECT_TRUE(colorNear(at(110, 75), 0xFFFFFFFF, 0));  // beyond the blur
  // The edge is soft: some pixel at the shadow's right edge is neither white nor black.
  bool soft = false;
  for (int x = 94; x <= 101; ++x) {
    uint32_t g = at(x, 75) & 0xFF;
    soft = soft || (g > 30 && g < 225);
  }
  EXPECT_TRUE(soft);
}

TEST_F(DropShadowTest, ShadowFollowsMovesAndChangesOfTheDrawing) {
  EXPECT_TRUE(colorNear(at(93, 75), 0xFF000000, 10));
  box->setX(60);  // whole pixels: the same mask, moved
  EXPECT_TRUE(colorNear(at(103, 75), 0xFF000000, 10));
  EXPECT_TRUE(colorNear(at(93, 75), 0xFFFF0000, 0));
  box->graphics().clear();  // the drawing changes: the mask is made again
  box->graphics().beginFill(0x0000FF);
  box->graphics().drawRect(0, 0, 20, 20);
  EXPECT_TRUE(colorNear(at(103, 75), 0xFFFFFFFF, 0));
  EXPECT_TRUE(colorNear(at(84, 65), 0xFF000000, 10));
  box->setScaleX(2);  // another scale: made again for it
  EXPECT_TRUE(colorNear(at(104, 65), 0xFF000000, 10));
  box->setFilters({});
  EXPECT_TRUE(colorNear(at(104, 65), 0xFFFFFFFF, 0));
}

}  // namespace
