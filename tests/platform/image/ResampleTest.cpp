/*
 * Tests scaling with small pictures whose results can be worked out by hand. Shrinking averages
 * the covered area, growing blends neighbours, and both weigh colour by alpha. The crop and region
 * tests use three colour bands, so a pixel taken from the wrong place shows up as the wrong
 * colour. Impossible sizes and empty sources must give an empty bitmap.
 */
#include "platform/image/Resample.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using namespace orvo::platform::image;

namespace {

Bitmap rowOf(std::initializer_list<uint32_t> pixels) {
  Bitmap b(static_cast<int>(pixels.size()), 1);
  int x = 0;
  for (uint32_t p : pixels) b.setPixel(x++, 0, p);
  return b;
}

// Three vertical bands (or horizontal ones when `vertical`) of blue, red and green.
Bitmap bands(int width, int height, bool vertical) {
  Bitmap b(width, height);
  const uint32_t colours[] = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00};
  // Multiplying before dividing maps a position to band 0, 1 or 2. With a width of 300, x = 99
  // gives 0, x = 100 gives 1 and x = 299 gives 2, so the index stays inside the array.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.setPixel(x, y, colours[vertical ? y * 3 / height : x * 3 / width]);
  return b;
}

TEST(Resample, ShrinkingAveragesTheCoveredArea) {
  const Bitmap halves =
      Resample::scale(rowOf({0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}), 2, 1);
  EXPECT_EQ(halves.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(halves.pixel(1, 0), 0xFFFFFFFFu);

  // All four pixels fall into one: (0 + 0 + 255 + 255) / 4 = 127.5, which rounds up to 0x80.
  const Bitmap whole =
      Resample::scale(rowOf({0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}), 1, 1);
  EXPECT_EQ(whole.pixel(0, 0), 0xFF808080u);

  // Three pixels into two: each target covers one and a half source pixels.
  const Bitmap thirds = Resample::scale(rowOf({0xFF000000, 0xFF606060, 0xFFC0C0C0}), 2, 1);
  EXPECT_EQ(thirds.pixel(0, 0), 0xFF202020u);  // (0 + 0x60 / 2) / 1.5
  EXPECT_EQ(thirds.pixel(1, 0), 0xFFA0A0A0u);  // (0x60 / 2 + 0xC0) / 1.5
}

TEST(Resample, GrowingBlendsTheNearestPixels) {
  // Target centres fall at source positions -0.25, 0.25, 0.75 and 1.25. The outer two are held at
  // the edge pixels, and the inner two give 63.75 and 191.25, rounded to 0x40 and 0xBF.
  const Bitmap ramp = Resample::scale(rowOf({0xFF000000, 0xFFFFFFFF}), 4, 1);
  const uint32_t expected[] = {0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(ramp.pixel(x, 0), expected[x]) << x;

  // One colour must come through unchanged, alpha included. Weights that do not add up to exactly
  // one would shift it.
  const Bitmap flat = Resample::scale(Bitmap(3, 2, 0x80123456), 11, 7);
  for (uint32_t p : flat.pixels()) ASSERT_EQ(p, 0x80123456u);
}

TEST(Resample, TransparentPixelsDoNotTintTheirNeighbours) {
  const Bitmap half = Resample::scale(rowOf({0xFFFF0000, 0x0000FF00}), 1, 1);
  // Alpha averages to 127.5 and becomes 0x80. The green pixel has alpha 0 and so no weight, which
  // leaves the red at full strength instead of mixing the two.
  EXPECT_EQ(half.pixel(0, 0), 0x80FF0000u);
  const Bitmap clear = Resample::scale(rowOf({0x00FFFFFF, 0x00FFFFFF}), 1, 1);
  // With no alpha at all there is no colour to recover, so only alpha is checked.
  EXPECT_EQ(alphaOf(clear.pixel(0, 0)), 0u);
}

TEST(Resample, CentreCropKeepsTheMiddleAtExactlyTheAskedSize) {
  // Each source is sized so that the centred crop falls inside the red middle band. From 300 x 100
  // a square target keeps x 100..199, exactly that band. From 900 x 100 a 20 x 60 target keeps a
  // strip about 33 wide. In the 6 x 2 case the crop is the middle 2 x 2 pixels, and growing it
  // must not blend in blue or green from outside the crop.
  struct Case {
    const char* name;
    Bitmap source;
    int width, height;
  } cases[] = {
      {"wide source, square target", bands(300, 100, false), 50, 50},
      {"tall source, square target", bands(100, 300, true), 40, 40},
      {"wide source, tall target", bands(900, 100, false), 20, 60},
      {"small source grown", bands(6, 2, false), 64, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap thumb = Resample::centreCrop(c.source, c.width, c.height);
    ASSERT_EQ(thumb.width(), c.width);
    ASSERT_EQ(thumb.height(), c.height);
    for (uint32_t p : thumb.pixels()) ASSERT_EQ(p, 0xFFFF0000u);
  }
  // When the aspect ratios agree nothing is cut.
  const Bitmap source = bands(200, 100, false);
  const Bitmap same = Resample::centreCrop(source, 100, 50);
  const Bitmap scaled = Resample::scale(source, 100, 50);
  EXPECT_TRUE(std::equal(same.pixels().begin(), same.pixels().end(), scaled.pixels().begin()));
  // The outer bands are still present at opposite corners, so the full width was used.
  EXPECT_EQ(same.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(same.pixel(99, 49), 0xFF00FF00u);
}

TEST(Resample, RegionIsClippedToTheSource) {
  const Bitmap source = bands(30, 10, false);
  // The region reaches past the 30 x 10 source on three sides. What is left is x 20..29 and y
  // 0..9, the green band, stretched over the whole 4 x 4 target.
  const Bitmap right = Resample::scaleRegion(source, {20, -5, 50, 50}, 4, 4);
  ASSERT_EQ(right.width(), 4);
  for (uint32_t p : right.pixels()) ASSERT_EQ(p, 0xFF00FF00u);
  // A region wholly outside the source and one with no width both leave nothing to scale, so the
  // result is empty.
  EXPECT_TRUE(Resample::scaleRegion(source, {40, 0, 5, 5}, 4, 4).empty());
  EXPECT_TRUE(Resample::scaleRegion(source, {5, 5, 0, 3}, 4, 4).empty());
}

TEST(Resample, ImpossibleSizesGiveAnEmptyBitmap) {
  const Bitmap source(4, 4, 0xFF000000);
  // Covers zero, negative and oversized targets. In 8000 x 8000 neither side is as long as the
  // 8193 before it, but the product is 64,000,000 pixels.
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-1, 5}, {8193, 1}, {8000, 8000}}) {
    EXPECT_TRUE(Resample::scale(source, w, h).empty()) << w << "x" << h;
    EXPECT_TRUE(Resample::centreCrop(source, w, h).empty()) << w << "x" << h;
  }
  EXPECT_TRUE(Resample::scale(Bitmap(), 5, 5).empty());
  EXPECT_TRUE(Resample::centreCrop(Bitmap(), 5, 5).empty());
}

}  // namespace
