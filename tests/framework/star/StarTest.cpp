/*
 * Draws single stars on a grey root and judges them by the rendered pixels at a few fixed probe
 * points, or by whether their graphics are empty. Most tests use makeStar, which places a
 * refreshed star at (kX, kY), so that at can shift a probe from the star's own coordinates to the
 * stage. Changes to a star's fields or styles show only after another refresh, while a press
 * recolours it without one.
 */
#include "framework/component/star/Star.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "StarScene.h"
#include "platform/display/Graphics.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::star {
namespace {

using component::test::near;
using component::test::StarScene;
using platform::value::makeFunction;
using platform::value::Value;

constexpr double kX = 20, kY = 20;
constexpr uint32_t kYellow = 0xFFFF00, kWhite = 0xFFFFFF, kRed = 0xFF0000;

std::shared_ptr<Star> makeStar(StarScene& scene, double percent, double w = 100, double h = 100) {
  auto s = std::make_shared<Star>();
  // Set before the refresh, which is what draws the star.
  s->percent = percent;
  s->moveTo(kX, kY);
  s->sizeChange(w, h);
  scene.root->addChild(s);
  s->refresh();
  return s;
}

// Pixels in the star's own coordinates (100 wide): left and right of the centre, inside the
// right-hand point (about 90 % of the width), the top and bottom points, and the middle of
// the upper-left edge.
struct Probe {
  double x, y;
};
// kLeft and kRight lie 10 to either side of the middle at x = 50, so a half-filled star must
// colour them differently.
constexpr Probe kLeft{40, 50}, kRight{60, 50}, kRightPoint{90, 37}, kTop{50, 5}, kBottom{50, 95},
    kEdge{42.6, 14.9};

uint32_t at(StarScene& scene, Probe p) { return scene.rgb(kX + p.x, kY + p.y); }

TEST(Star, PercentFillsFromTheLeftWithTheColourAndWhiteBeyond) {
  StarScene scene;
  struct Case {
    double percent;
    uint32_t left, right, rightPoint;
  } cases[] = {{100, kYellow, kYellow, kYellow},
               {50, kYellow, kWhite, kWhite},
               {0, kWhite, kWhite, kWhite},
               {-20, kWhite, kWhite, kWhite}};
  for (const Case& c : cases) {
    auto s = makeStar(scene, c.percent);
    EXPECT_TRUE(near(at(scene, kLeft), c.left)) << c.percent;
    EXPECT_TRUE(near(at(scene, kRight), c.right)) << c.percent;
    EXPECT_TRUE(near(at(scene, kRightPoint), c.rightPoint)) << c.percent;
    // The next star takes the same place, so this one must go or its pixels could be measured
    // instead.
    scene.root->removeChild(s.get());
  }
}

TEST(Star, TheOutlineAndTheFillAreDrawnApart) {
  StarScene scene;
  auto s = makeStar(scene, 100);
  s->setBorderSize(6);
  s->setBorder(true);
  s->refresh();
  EXPECT_TRUE(near(at(scene, kEdge), kRed, 40)) << std::hex << at(scene, kEdge);
  EXPECT_TRUE(near(at(scene, kLeft), kYellow));

  // With a transparent fill the inside shows the grey root, while the outline must keep its full
  // colour.
  s->setBackgroundAlpha(0);
  s->refresh();
  EXPECT_TRUE(near(at(scene, kEdge), kRed, 40)) << "the outline alone";
  EXPECT_TRUE(near(at(scene, kLeft), StarScene::kGround));

  s->setBackgroundAlpha(1);
  s->setBorder(false);
  s->refresh();
  EXPECT_FALSE(near(at(scene, kEdge), kRed, 40)) << "the fill alone";
  EXPECT_TRUE(near(at(scene, kLeft), kYellow));
}

TEST(Star, TheStarStaysInTheTopSquareOfATallComponent) {
  StarScene scene;
  auto s = makeStar(scene, 100, 100, 200);
  EXPECT_TRUE(near(at(scene, kLeft), kYellow));
  // The component is 200 high, but the star takes only the 100 by 100 square at the top, so y =
  // 150 is bare ground.
  EXPECT_TRUE(near(scene.rgb(kX + 50, kY + 150), StarScene::kGround));
}

TEST(Star, PointsGiveTheShape) {
  StarScene scene;
  auto s = makeStar(scene, 100);
  // Points are evenly spread from the top. Five are 72 degrees apart and none falls 180 degrees
  // from the first; six are 60 degrees apart, so the fourth points straight down.
  EXPECT_TRUE(near(at(scene, kTop), kYellow)) << "the first point is up";
  EXPECT_TRUE(near(at(scene, kBottom), StarScene::kGround)) << "five points have none down";
  s->points = 6;
  s->refresh();
  EXPECT_TRUE(near(at(scene, kTop), kYellow));
  EXPECT_TRUE(near(at(scene, kBottom), kYellow)) << "six points have one straight down";
  // Fewer than two points give no shape; the refresh must also clear the six-pointed star drawn
  // before.
  for (double few : {1.0, 0.0, -1.0}) {
    s->points = few;
    s->refresh();
    EXPECT_TRUE(s->graphics().empty()) << few;
  }
}

TEST(Star, APressFillsWithThePressColourAndTheReleaseClicks) {
  StarScene scene;
  auto s = makeStar(scene, 100);
  int clicks = 0;
  s->setClick(makeFunction([&clicks] { ++clicks; }));
  s->setMouseOverColor(0x00FF00);
  // The colour is read between press and release, since the release restores the fill and runs the
  // click.
  scene.stage.press(kX + 50, kY + 50);
  EXPECT_TRUE(near(at(scene, kLeft), 0x00FF00));
  scene.stage.release(kX + 50, kY + 50);
  EXPECT_TRUE(near(at(scene, kLeft), kYellow));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace orvo::framework::component::star

namespace orvo::framework::component::star {
namespace {

TEST(Star, DegenerateSizesAndNumbersDrawWithoutHarm) {
  component::test::StarScene scene;
  const double nan = std::nan("");
  // Each row spoils one or more inputs: zero or negative sizes, a share that is not a number or is
  // huge, and point counts or angles out of range.
  struct Case {
    double w, h, percent, points, angle;
  } cases[] = {{0, 0, 100, 5, 90},       {100, 0, 50, 5, 90},     {100, 100, nan, 5, 90},
               {100, 100, 1e300, 5, 90}, {100, 100, 50, nan, 90}, {100, 100, 50, 5, nan},
               {100, 100, 50, 1e12, 90}, {-5, -5, 50, -5, 90}};
  for (const Case& c : cases) {
    auto s = std::make_shared<Star>();
    s->percent = c.percent;
    s->points = c.points;
    s->angle = c.angle;
    s->sizeChange(c.w, c.h);
    scene.root->addChild(s);
    s->refresh();
    // Refreshing only records the drawing; rendering makes the rasteriser work through the odd
    // shapes as well.
    scene.stage.render();
    // Written as a negation so that NaN, for which every comparison is false, counts as out of
    // range along with 1e12.
    if (!(std::fabs(c.points) <= 10000)) {
      EXPECT_TRUE(s->graphics().empty()) << "no star of " << c.points << " points";
    }
    scene.root->removeChild(s.get());
  }
}

}  // namespace
}  // namespace orvo::framework::component::star
