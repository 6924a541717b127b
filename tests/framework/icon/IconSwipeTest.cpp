#include <gtest/gtest.h>

#include <memory>

#include "IconScene.h"
#include "framework/component/DragManager.h"
#include "framework/icon/Icon.h"
#include "platform/value/Function.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon::test {
namespace {

using component::DragManager;
using platform::value::Value;

// A 120 by 120 tile at (100, 100): its centre is at (160, 160) on the stage.
class IconSwipe : public ::testing::Test {
 protected:
  void SetUp() override { tile = scene.add(100, 100); }

  // Press at the centre, two moves that start the swipe along the mode's axis, then the
  // finger travels `along` more pixels on that axis and `across` on the other, and lifts.
  void swipe(double along, double across, bool vertical) {
    const double sx = vertical ? 0 : 1, sy = vertical ? 1 : 0;
    scene.stage.press(160, 160);
    scene.stage.move(160 + sx, 160 + sy);          // remembered
    scene.stage.move(160 + 4 * sx, 160 + 4 * sy);  // 3 pixels on: the drag starts here
    const double ex = 160 + 4 * sx + along * sx + across * sy;
    const double ey = 160 + 4 * sy + along * sy + across * sx;
    scene.stage.move(ex, ey);
    scene.stage.release(ex, ey);
    scene.stage.advance(500);  // past the quiet time after a drag
  }

  IconScene scene;
  std::shared_ptr<Icon> tile;
};

TEST_F(IconSwipe, AVerticalSwipeOfMoreThanTenPixelsOverTheTileTogglesTheSelection) {
  tile->setAutoSelectMode(u"vertical");
  struct Case {
    double along, across;
    bool toggles;
  } cases[] = {
      {10, 0, false},   {11, 0, true},    {-11, 0, true},
      {30, 0, true},    {30, -61, false},  // the finger ends left of the tile
      {30, 61, false},                     // right of it
      {30, -60, false},                    // exactly on its left edge
      {30, 59, true},
  };
  for (const Case& c : cases) {
    const bool before = tile->selected();
    swipe(c.along, c.across, true);
    EXPECT_EQ(tile->selected() != before, c.toggles) << c.along << " " << c.across;
    EXPECT_EQ(tile->x(), 100);
    EXPECT_EQ(tile->y(), 100);
  }
}

TEST_F(IconSwipe, AHorizontalSwipeWorksTheSameAlongTheOtherAxis) {
  tile->setAutoSelectMode(u"horizontal");
  swipe(11, 0, false);
  EXPECT_TRUE(tile->selected());
  swipe(-20, 70, false);  // the finger ends below the tile
  EXPECT_TRUE(tile->selected());
  swipe(-10, 0, false);
  EXPECT_TRUE(tile->selected());
  EXPECT_EQ(tile->x(), 100);
}

TEST_F(IconSwipe, TheTileFollowsOnlyAlongItsAxisAndAtMostHalfItsSize) {
  tile->setAutoSelectMode(u"vertical");
  scene.stage.press(160, 160);
  scene.stage.move(160, 161);
  scene.stage.move(160, 164);
  ASSERT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);
  scene.stage.move(200, 300);
  EXPECT_EQ(tile->x(), 100);
  EXPECT_EQ(tile->y(), 160);
  scene.stage.move(160, 0);
  EXPECT_EQ(tile->y(), 40);
  scene.stage.release(160, 0);
  EXPECT_EQ(tile->y(), 100);
  EXPECT_TRUE(tile->selected());
}

TEST_F(IconSwipe, SmallOrCrossWiseMovesStartNoSwipe) {
  tile->setAutoSelectMode(u"vertical");
  scene.stage.press(160, 160);
  scene.stage.move(160, 161);
  scene.stage.move(160, 163);  // 2 pixels from the remembered point
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  scene.stage.move(170, 164);  // 3 down but 10 sideways: nothing starts
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  scene.stage.move(170, 190);  // remembered afresh
  EXPECT_EQ(DragManager::dragState(), DragManager::NO_DRAG);
  scene.stage.move(170, 200);
  EXPECT_EQ(DragManager::dragState(), DragManager::TOUCH_DRAGING);
  scene.stage.release(170, 200);
  EXPECT_EQ(tile->y(), 100);
}

TEST_F(IconSwipe, WithoutASwipeModeTheTileDoesNotDragAndKeepsItsOwnDragEnd) {
  const Value mine(platform::value::makeFunction([] {}));
  tile->setAutoDrag(true);
  tile->setDragEnd(mine);
  EXPECT_FALSE(tile->autoDrag());
  EXPECT_TRUE(tile->dragEnd().strictEquals(mine));
  scene.stage.drag({160, 160}, {160, 220}, 6);
  EXPECT_EQ(tile->y(), 100);
  EXPECT_FALSE(tile->selected());

  tile->setAutoSelectMode(u"horizontal");
  EXPECT_TRUE(tile->autoDrag());
  EXPECT_TRUE(tile->dragEnd().strictEquals(Value(u"dragComplete")));
  tile->setAutoSelectMode(u"none");
  EXPECT_TRUE(tile->dragEnd().strictEquals(mine));
}

TEST_F(IconSwipe, AnAutoDragInASwipeModeUsesTheSwipeRangeAndGoesHome) {
  tile->setAutoSelectMode(u"horizontal");
  tile->setAutoDrag(true);
  scene.stage.press(160, 160);
  scene.stage.move(380, 250);
  EXPECT_EQ(tile->x(), 160);
  EXPECT_EQ(tile->y(), 100);
  scene.stage.release(380, 160);
  EXPECT_EQ(tile->x(), 100);
  EXPECT_TRUE(tile->selected());
}

}  // namespace
}  // namespace orvo::framework::icon::test
