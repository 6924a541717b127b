#include <gtest/gtest.h>

#include <memory>

#include "ComponentScene.h"
#include "framework/component/Container.h"
#include "framework/component/Scroll.h"
#include "framework/system/Theme.h"

namespace orvo::framework::component::test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr uint32_t kBarPixel = 0xFFA0A0A0;

// A 300 by 400 container over white rows. The bar is 3 pixels thick: the vertical one runs
// along x = 300 - 4.5, the horizontal one along y = 400 - 4.5.
class ScrollTest : public ::testing::Test {
 protected:
  ScrollTest() : scene(400, 800) {}

  std::shared_ptr<Container> container(double contentW, double contentH) {
    auto c = scene.add<Container>(0, 0, 300, 400, kWhite);
    c->setVerticalScrollEnabled(contentH > 400);
    c->setHorizontalScrollEnabled(contentW > 300);
    scene.add(0, 0, contentW, contentH, kWhite, c.get());
    return c;
  }
  Scroll& bar(const Container& c) { return dynamic_cast<Scroll&>(*c.children()[1]); }
  // A small drag that shows the bar and leaves the finger down.
  void nudge(double dx, double dy) {
    scene.stage.press(150, 200);
    scene.stage.move(150 + dx, 200 + dy);
  }

  ComponentScene scene;
};

TEST_F(ScrollTest, TheVerticalBarShowsTheShownShareWhileTheContentMoves) {
  auto c = container(300, 2000);  // maximum 1600: the bar is 2000 - 1600 of 2000, less 6
  EXPECT_EQ(bar(*c).size(), 3 * system::Theme::ratio);
  EXPECT_FALSE(bar(*c).visible());
  c->positionChange(0, 800);
  nudge(0, -10);  // position 810: the bar runs from 165.04 to 239.04
  EXPECT_TRUE(bar(*c).visible());
  EXPECT_EQ(scene.pixel(295, 200), kBarPixel);
  EXPECT_EQ(scene.pixel(295, 170), kBarPixel);
  EXPECT_EQ(scene.pixel(295, 160), kWhitePixel);
  EXPECT_EQ(scene.pixel(295, 245), kWhitePixel);
  EXPECT_EQ(scene.pixel(290, 200), kWhitePixel);
  scene.stage.release(150, 190);
  scene.stage.advance(100);
  // At rest the bar hides.
  EXPECT_FALSE(bar(*c).visible());
  EXPECT_EQ(scene.pixel(295, 200), kWhitePixel);
}

TEST_F(ScrollTest, TheHorizontalBarIsNotShortenedByItsThickness) {
  auto c = container(1200, 400);  // maximum 900: 75 of 300 pixels
  c->positionChange(450, 0);
  nudge(-10, 0);  // position 460: from x 115 to 190
  EXPECT_EQ(scene.pixel(150, 395), kBarPixel);
  EXPECT_EQ(scene.pixel(120, 395), kBarPixel);
  EXPECT_EQ(scene.pixel(110, 395), kWhitePixel);
  EXPECT_EQ(scene.pixel(195, 395), kWhitePixel);
  // No vertical bar: that axis does not scroll.
  EXPECT_EQ(scene.pixel(295, 200), kWhitePixel);
  scene.stage.release(140, 200);
}

TEST_F(ScrollTest, NoBarForContentThatFitsNorWhenTheBarIsSwitchedOff) {
  auto fits = container(300, 400);
  fits->setVerticalScrollEnabled(true);
  nudge(0, 40);  // a pull on an axis with nothing to scroll
  EXPECT_EQ(fits->verticalScrollPosition(), -10);
  EXPECT_EQ(scene.pixel(295, 20), kWhitePixel);
  scene.stage.release(150, 240);
  scene.stage.advance(200);

  scene.root->removeChild(fits.get());
  auto off = container(300, 2000);
  off->setScrollVisible(false);
  nudge(0, -100);
  EXPECT_FALSE(bar(*off).visible());
  EXPECT_EQ(scene.pixel(295, 30), kWhitePixel);
  scene.stage.release(150, 100);
}

TEST_F(ScrollTest, ScrollingByCodeAndLayoutHideTheBar) {
  auto c = container(300, 2000);
  nudge(0, -50);
  EXPECT_TRUE(bar(*c).visible());
  c->positionChange(0, 300);
  EXPECT_FALSE(bar(*c).visible());
  c->updateScroll(true);
  EXPECT_TRUE(bar(*c).visible());
  c->layout();
  EXPECT_FALSE(bar(*c).visible());
  EXPECT_EQ(bar(*c).width(), 300);
  EXPECT_EQ(bar(*c).height(), 400);
  scene.stage.release(150, 150);
}

}  // namespace
}  // namespace orvo::framework::component::test
