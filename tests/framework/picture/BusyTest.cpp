#include "framework/system/Busy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Shape.h"
#include "platform/loop/VirtualClock.h"
#include "platform/text/TextField.h"

using orvo::framework::system::Busy;

namespace {

class BusyTest : public ::testing::Test {
 protected:
  BusyTest() {
    busy = std::make_shared<Busy>();
    busy->sizeChange(720, 1280);
    busy->refresh();
  }
  ~BusyTest() override { busy->destory(); }

  orvo::platform::loop::VirtualClock clock;
  orvo::platform::loop::MainLoop loop{clock};
  std::shared_ptr<Busy> busy;
};

TEST_F(BusyTest, TheFirstLayerIsGlobalAndStartsHidden) {
  EXPECT_EQ(Busy::global(), busy.get());
  auto second = std::make_shared<Busy>();
  EXPECT_EQ(Busy::global(), busy.get());
  EXPECT_FALSE(busy->visible());
  EXPECT_FALSE(busy->timerRunning());
  EXPECT_TRUE(busy->background());
  EXPECT_DOUBLE_EQ(busy->backgroundAlpha(), 0.05);
  EXPECT_FALSE(busy->border());
  // The ring sits at the centre, the text line 55 pixels below it across the whole layer.
  EXPECT_DOUBLE_EQ(busy->ring()->x(), 360);
  EXPECT_DOUBLE_EQ(busy->ring()->y(), 640);
  EXPECT_DOUBLE_EQ(busy->textLine()->y(), 695);
  busy->sizeChange(400, 600);
  EXPECT_DOUBLE_EQ(busy->ring()->x(), 200);
  EXPECT_DOUBLE_EQ(busy->textLine()->y(), 355);
}

TEST_F(BusyTest, TheRingTurnsEveryHundredMillisecondsWhileShown) {
  busy->show();
  EXPECT_TRUE(busy->visible());
  EXPECT_FALSE(busy->textLine()->visible());
  EXPECT_EQ(busy->ringColor(), Busy::kDefaultColor);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 0);
  loop.advance(99);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 0);
  loop.advance(1);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 30);
  EXPECT_EQ(busy->textColor(), 10u);
  loop.advance(1100);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 0);  // twelve ticks: a full turn
  EXPECT_EQ(busy->textColor(), 120u);

  // A second show keeps the running timer: still one tick per 100 ms.
  busy->show(0xFF0000, true);
  EXPECT_TRUE(busy->textLine()->visible());
  EXPECT_EQ(busy->ringColor(), 0xFF0000u);
  loop.advance(100);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 30);

  busy->close();
  EXPECT_FALSE(busy->visible());
  EXPECT_FALSE(busy->timerRunning());
  loop.advance(1000);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 30);
}

TEST_F(BusyTest, DotsGrowClockwiseFromTheRight) {
  // Dot k sits at k x 30 degrees (screen y down) with radius 3 + 0.6 k: the largest dots are
  // above the centre before the first tick, and one tick later the ring has turned by 30.
  busy->show();
  auto bounds = busy->ring()->graphics().bounds();
  // Lines are 1 pixel wide, so each edge lies up to half a pixel further out.
  EXPECT_NEAR(bounds.x + bounds.width, 45 * std::sqrt(3) / 2 + 9.6, 0.51);  // dot 11, at 330
  EXPECT_NEAR(bounds.x, -45 - 6.6, 0.51);                                   // dot 6 at the left
  EXPECT_NEAR(bounds.y, -45 - 8.4, 0.51);                                   // dot 9 at the top
  EXPECT_NEAR(bounds.y + bounds.height, 45 + 4.8, 0.51);                    // dot 3 at the bottom
  loop.advance(100);
  bounds = busy->ring()->graphics().bounds();
  EXPECT_NEAR(bounds.y, -45 - 7.8, 0.51);  // now dot 8 is at the top
}

TEST_F(BusyTest, OneCloseHidesOverlappingShows) {
  busy->show();
  busy->show();
  busy->close();
  EXPECT_FALSE(busy->visible());
}

TEST_F(BusyTest, ADestroyedLayerNoLongerTicks) {
  busy->show();
  busy->destory();
  EXPECT_FALSE(busy->timerRunning());
  loop.advance(500);
  EXPECT_DOUBLE_EQ(busy->ringRotation(), 0);
}

TEST_F(BusyTest, ATimerOutlivingItsLayerDoesNothing) {
  auto other = std::make_shared<Busy>();
  other->show();
  std::weak_ptr<Busy> weak = other;
  other.reset();
  EXPECT_TRUE(weak.expired());
  loop.advance(500);  // no tick reaches the freed layer
}

}  // namespace
