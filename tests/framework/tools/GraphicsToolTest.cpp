#include "framework/tools/GraphicsTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/display/GraphicsStyle.h"
#include "platform/display/Shape.h"
#include "platform/headless/HeadlessStage.h"

using orvo::framework::tools::GraphicsTool;
using namespace orvo::platform::display;
using orvo::platform::headless::HeadlessStage;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 2-pixel black line without end caps, so that dashes end where the path ends.
LineStyle plainLine() {
  LineStyle s;
  s.thickness = 2;
  s.color = 0x000000;
  s.caps = CapsStyle::None;
  return s;
}

std::shared_ptr<Shape> addShape(HeadlessStage& h) {
  auto s = std::make_shared<Shape>();
  h.stage().addChild(s);
  return s;
}

bool dark(uint32_t argb) { return (argb & 0xFF) < 0x40; }

TEST(GraphicsTool, DashedLinesHaveDashesOfTheSolidLengthStartingSolidPlusDashedApart) {
  HeadlessStage h(120, 120);
  auto across = addShape(h);
  across->graphics().lineStyle(plainLine());
  GraphicsTool::drawHorizontalDashedLine(across->graphics(), 8, 4, 0, 50, 10);
  auto down = addShape(h);
  down->graphics().lineStyle(plainLine());
  GraphicsTool::drawVerticalDashedLine(down->graphics(), 8, 4, 20, 70, 100);

  // Dashes 0-8, 20-28 and 40-48 (20 further down for the vertical line).
  struct Probe {
    double at;
    bool drawn;
  } probes[] = {{1, true},  {7, true},   {9, false},  {14, false}, {19, false}, {21, true},
                {27, true}, {29, false}, {35, false}, {41, true},  {47, true},  {49, false}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.at);
    EXPECT_EQ(across->graphics().hitTest({p.at, 10}), p.drawn);
    EXPECT_EQ(down->graphics().hitTest({100, 20 + p.at}), p.drawn);
    EXPECT_EQ(dark(h.getPixel(int(p.at), 10)), p.drawn);
    EXPECT_EQ(dark(h.getPixel(100, 20 + int(p.at))), p.drawn);
  }
  EXPECT_NEAR(across->graphics().bounds().right(), 48, 1);
  EXPECT_NEAR(down->graphics().bounds().bottom(), 68, 1);
}

TEST(GraphicsTool, TheLastDashIsCutAtTheEnd) {
  HeadlessStage h(60, 20);
  auto s = addShape(h);
  s->graphics().lineStyle(plainLine());
  GraphicsTool::drawHorizontalDashedLine(s->graphics(), 8, 4, 0, 45, 10);
  EXPECT_TRUE(dark(h.getPixel(44, 10)));
  EXPECT_FALSE(dark(h.getPixel(45, 10)));
  EXPECT_NEAR(s->graphics().bounds().right(), 45, 1);
}

TEST(GraphicsTool, DashedLinesWithNoLengthOrNoRangeDrawNothing) {
  struct Case {
    double solid, dashed, start, end;
  } cases[] = {
      {0, 4, 0, 50},    {8, 0, 0, 50},    {-8, 4, 0, 50},        {8, -1, 0, 50},
      {kNaN, 4, 0, 50}, {8, kNaN, 0, 50}, {8, 4, 50, 50},        {8, 4, 60, 50},
      {8, 4, kNaN, 50}, {8, 4, 0, kNaN},  {8, 4, -INFINITY, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.solid << " " << c.dashed << " " << c.start << " " << c.end);
    Shape across, down;
    GraphicsTool::drawHorizontalDashedLine(across.graphics(), c.solid, c.dashed, c.start, c.end,
                                           10);
    GraphicsTool::drawVerticalDashedLine(down.graphics(), c.solid, c.dashed, c.start, c.end, 10);
    EXPECT_TRUE(across.graphics().empty());
    EXPECT_TRUE(down.graphics().empty());
  }
}

TEST(GraphicsTool, ADashedLineEndsEvenWhereItsStepsVanishOrItsDashesAreCountless) {
  Shape far;
  GraphicsTool::drawHorizontalDashedLine(far.graphics(), 1, 1, 1e20, 2e20, 0);
  EXPECT_FALSE(far.graphics().empty());

  Shape endless;
  endless.graphics().lineStyle(plainLine());
  GraphicsTool::drawHorizontalDashedLine(endless.graphics(), 1, 1, 0, 1e15, 0);
  // Dash k starts at 3k; the line stops after the last permitted dash.
  EXPECT_NEAR(endless.graphics().bounds().right(), 3.0 * (GraphicsTool::kMaxDashes - 1) + 1, 1);
}

TEST(GraphicsTool, StarIsFilledEvenOddWithTheInnerPentagonEmptyAndItsClosingEdgeUnstroked) {
  HeadlessStage h(200, 200);
  auto s = addShape(h);
  // Side points (23.9, 100) and (176.1, 100), top (100, 20), feet (53, 164.7) and (147, 164.7).
  GraphicsTool::drawStar(s->graphics(), 0.5, 100, 100, 80, 3, 0x000000, 1, 0xFF0000, 1);
  struct Probe {
    int x, y;
    uint32_t argb;
  } probes[] = {
      {100, 40, 0xFFFF0000},   // the top arm
      {50, 104, 0xFFFF0000},   // the left arm, just below the side points' line
      {150, 104, 0xFFFF0000},  // the right arm
      {60, 150, 0xFFFF0000},   // the feet
      {139, 150, 0xFFFF0000}, {100, 120, 0xFFFFFFFF},  // the inner pentagon
      {100, 150, 0xFFFFFFFF},                          // between the feet
      {100, 185, 0xFFFFFFFF},                          // outside
      {100, 100, 0xFF000000},  // on the stroked edge between the side points
      {10, 100, 0xFFFFFFFF},
  };
  for (const Probe& p : probes) EXPECT_EQ(h.getPixel(p.x, p.y), p.argb) << p.x << "," << p.y;
  // Midway between the last foot and the first side point: filled edge, no outline.
  uint32_t closing = h.getPixel(85, 132);
  EXPECT_GT((closing >> 16) & 0xFF, 0xC0u) << std::hex << closing;
  uint32_t stroked = h.getPixel(76, 91);  // midway on the edge from the left foot to the top
  EXPECT_LT((stroked >> 16) & 0xFF, 0x80u) << std::hex << stroked;
}

TEST(GraphicsTool, WhiteTwillIsFaintWhiteInDiagonalReflectedBands) {
  HeadlessStage h(200, 200);
  h.stage().setColor(0x000000);
  auto s = addShape(h);
  GraphicsTool::beginGradientFill_WhiteTwill(s->graphics());
  s->graphics().drawRect(0, 0, 200, 200);
  s->graphics().endFill();

  auto grey = [&](int x, int y) {
    uint32_t p = h.getPixel(x, y);
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    EXPECT_TRUE(r == g && g == b) << std::hex << p;
    return r;
  };
  // Along the anti-diagonal (the gradient's direction) the band rises to white at 0.1 alpha
  // and falls again by reflection.
  int lowest = 255, highest = 0, turns = 0, last = -1, trend = 0;
  for (int d = 0; d < 200; d += 2) {
    int v = grey(d, 199 - d);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    if (last >= 0 && v != last) {
      int t = v > last ? 1 : -1;
      if (trend != 0 && t != trend) ++turns;
      trend = t;
    }
    last = v;
  }
  EXPECT_LE(lowest, 1);
  EXPECT_GE(highest, 24);
  EXPECT_LE(highest, 27);
  EXPECT_GE(turns, 1);
  // Across the bands (down the diagonal) the shade stays.
  for (int x = 0; x < 120; x += 15) EXPECT_NEAR(grey(x, 30), grey(x + 50, 80), 1) << x;
}

}  // namespace
