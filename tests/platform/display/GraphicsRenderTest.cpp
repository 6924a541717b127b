#include <gtest/gtest.h>

#include <memory>

#include "PixelProbe.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"

using namespace orvo::platform::display;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

struct Probe {
  int x, y;
  uint32_t color;
};

// A stage of its own and a surface to read back.
class RenderTest : public ::testing::Test {
 protected:
  std::shared_ptr<Sprite> add() {
    auto s = std::make_shared<Sprite>();
    stage->addChild(s);
    return s;
  }
  void render() { Renderer::renderAll(*stage, surface); }
  void expectProbes(std::initializer_list<Probe> probes, int tolerance = 3) {
    render();
    for (const Probe& p : probes)
      EXPECT_TRUE(colorNear(surface.getPixel(p.x, p.y), p.color, tolerance))
          << "at (" << p.x << ", " << p.y << ")";
  }

  std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
  Surface surface{200, 200};
};

TEST_F(RenderTest, RoundedRectangleTakesEachCornerRadiusOnItsOwn) {
  auto s = add();
  s->setX(10);
  s->setY(10);
  // top-left 10, top-right 10, bottom-left 0, bottom-right 0
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRoundRectComplex(0, 0, 100, 60, 10, 10, 0, 0);
  s->graphics().endFill();
  auto t = add();
  t->setY(100);
  // top-left 0, top-right 30, bottom-left 20, bottom-right 5
  t->graphics().beginFill(0x0000FF);
  t->graphics().drawRoundRectComplex(0, 0, 100, 80, 0, 30, 20, 5);
  expectProbes({
      {10, 10, kWhite},   // cut top-left corner
      {109, 10, kWhite},  // cut top-right corner
      {10, 69, kRed},     // square bottom-left corner
      {109, 69, kRed},    // square bottom-right corner
      {13, 13, kRed},     // inside the 10 px arc
      {60, 10, kRed},     // top edge between the corners
      {0, 100, kBlue},    // square top-left
      {97, 102, kWhite},  // inside the 30 px corner's cut
      {88, 112, kBlue},   // inside the 30 px corner's arc
      {2, 177, kWhite},   // the 20 px corner's cut
      {8, 172, kBlue},    // inside the 20 px arc
      {99, 179, kWhite},  // the 5 px corner's very tip
      {98, 177, kBlue},   // just inside the 5 px arc
  });
}

TEST_F(RenderTest, RadiiBeyondHalfTheSideAreCut) {
  auto s = add();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRoundRectComplex(0, 0, 40, 40, 500, 500, 500, 500);  // a circle of radius 20
  expectProbes({{20, 20, kRed}, {2, 2, kWhite}, {20, 1, kRed}, {1, 20, kRed}});
}

TEST_F(RenderTest, HintedBordersCoverWholePixelColumns) {
  // The skin of a component: a rectangle at floor(w / 2) of size (W - w) x (H - w).
  struct Case {
    double width;
    int firstFillColumn;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}};
  for (const Case& k : cases) {
    stage->removeChildren();
    auto s = add();
    LineStyle line;
    line.thickness = k.width;
    line.color = 0x0000FF;
    line.pixelHinting = true;
    s->graphics().beginFill(0xFF0000);
    s->graphics().lineStyle(line);
    double o = std::floor(k.width / 2);
    s->graphics().drawRect(o, o, 100 - k.width, 50 - k.width);
    s->graphics().endFill();
    render();
    SCOPED_TRACE(k.width);
    for (int x = 0; x < k.firstFillColumn; ++x) {
      EXPECT_TRUE(colorNear(surface.getPixel(x, 25), kBlue, 0)) << x;
      EXPECT_TRUE(colorNear(surface.getPixel(99 - x, 25), kBlue, 0)) << 99 - x;
    }
    EXPECT_TRUE(colorNear(surface.getPixel(k.firstFillColumn, 25), kRed, 0));
    EXPECT_TRUE(colorNear(surface.getPixel(100, 25), kWhite, 0));
    EXPECT_TRUE(colorNear(surface.getPixel(50, 50), kWhite, 0));
  }
}

TEST_F(RenderTest, LinearGradientReachesItsEndColoursAndAlphas) {
  auto s = add();
  s->graphics().beginGradientFill({{0xFF0000, 1, 0}, {0x0000FF, 1, 255}},
                                  Matrix::createGradientBox(200, 50));
  s->graphics().drawRect(0, 0, 200, 50);
  // An alpha ramp of black over the white background, turned to run downwards.
  auto t = add();
  t->setY(100);
  t->graphics().beginGradientFill({{0x000000, 0, 0}, {0x000000, 1, 255}},
                                  Matrix::createGradientBox(100, 100, 3.14159265358979 / 2));
  t->graphics().drawRect(0, 0, 100, 100);
  expectProbes(
      {
          {0, 25, kRed},
          {199, 25, kBlue},
          {100, 25, 0xFF7F007F},
          {50, 100, kWhite},
          {50, 199, kBlack},
          {50, 150, 0xFF7F7F7F},
      },
      4);
}

TEST_F(RenderTest, AlphaMultipliesThroughTheSubtree) {
  auto parent = add();
  parent->setAlpha(0.5);
  auto child = std::make_shared<Shape>();
  parent->addChild(child);
  child->setAlpha(0.5);
  child->graphics().beginFill(0x000000, 1);
  child->graphics().drawRect(0, 0, 50, 50);
  // Fill alpha multiplies too: 0.5 * 0.5 * 0.8 = 0.2 of black.
  auto other = std::make_shared<Shape>();
  parent->addChild(other);
  other->setAlpha(0.5);
  other->graphics().beginFill(0x000000, 0.8);
  other->graphics().drawRect(100, 0, 50, 50);
  expectProbes({{25, 25, 0xFFBFBFBF}, {125, 25, 0xFFCCCCCC}}, 2);
  // A parent at alpha 0 hides the subtree.
  parent->setAlpha(0);
  expectProbes({{25, 25, kWhite}});
}

TEST_F(RenderTest, ScrollRectClipsAndShiftsTheContent) {
  auto s = add();
  s->setX(10);
  s->setY(10);
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 200, 200);
  s->graphics().beginFill(0x0000FF);
  s->graphics().drawRect(60, 60, 10, 10);  // local (60, 60) shows at 10 + (60 - 50)
  s->setScrollRect(Rectangle{50, 50, 100, 100});
  expectProbes(
      {{12, 12, kRed}, {25, 25, kBlue}, {109, 109, kRed}, {111, 111, kWhite}, {5, 5, kWhite}});
  // A clip that starts before the content shows empty space first.
  s->setScrollRect(Rectangle{-20, 0, 100, 100});
  expectProbes({{15, 50, kWhite}, {35, 50, kRed}});
}

TEST_F(RenderTest, ShapesCirclesEllipsesAndEvenOddHoles) {
  auto s = add();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawCircle(50, 50, 30);
  s->graphics().drawEllipse(100, 20, 80, 40);
  s->graphics().endFill();
  // A square inside a square cuts a hole: the even-odd rule.
  s->graphics().beginFill(0x0000FF);
  s->graphics().drawRect(100, 100, 80, 80);
  s->graphics().drawRect(120, 120, 40, 40);
  s->graphics().endFill();
  expectProbes({{50, 50, kRed},
                {50, 22, kRed},
                {25, 25, kWhite},
                {140, 40, kRed},
                {101, 22, kWhite},
                {105, 105, kBlue},
                {140, 140, kWhite}});
}

TEST_F(RenderTest, LineCapsAndPathsFollowTheLineStyle) {
  struct Case {
    CapsStyle caps;
    uint32_t beyondEnd;  // (45, 20): 3 px beyond the end, on the line's axis
    uint32_t corner;     // (46, 16): inside the square cap's corner, outside the round cap
  } cases[] = {
      {CapsStyle::None, kWhite, kWhite},
      {CapsStyle::Square, kRed, kRed},
      {CapsStyle::Round, kRed, kWhite},
  };
  for (const Case& k : cases) {
    stage->removeChildren();
    auto s = add();
    LineStyle line;
    line.thickness = 10;
    line.color = 0xFF0000;
    line.caps = k.caps;
    s->graphics().lineStyle(line);
    s->graphics().moveTo(0, 20);
    s->graphics().lineTo(42, 20);
    render();
    EXPECT_TRUE(colorNear(surface.getPixel(45, 20), k.beyondEnd, 8)) << int(k.caps);
    EXPECT_TRUE(colorNear(surface.getPixel(46, 16), k.corner, 8)) << int(k.caps);
  }
  // A curve with no line and no fill draws nothing but moves the pen.
  stage->removeChildren();
  auto s = add();
  s->graphics().curveTo(100, 0, 100, 100);
  s->graphics().lineStyle(2, 0x0000FF);
  s->graphics().lineTo(100, 180);
  // The pen of a fresh drawing starts at (0, 0).
  auto t = add();
  t->graphics().lineStyle(2, 0x0000FF);
  t->graphics().lineTo(0, 100);
  expectProbes({{90, 20, kWhite}, {100, 150, kBlue}, {0, 50, kBlue}}, 8);
}

TEST_F(RenderTest, HairlinesStayOnePixelAtAnyScale) {
  auto s = add();
  s->setScaleX(8);
  s->setScaleY(8);
  LineStyle line;
  line.thickness = 0;
  line.color = 0x0000FF;
  line.pixelHinting = true;
  s->graphics().lineStyle(line);
  s->graphics().moveTo(1, 5);
  s->graphics().lineTo(20, 5);  // device row 40
  expectProbes({{50, 40, kBlue}, {50, 39, kWhite}, {50, 41, kWhite}}, 0);
}

TEST_F(RenderTest, ClearDropsTheDrawing) {
  auto s = add();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 50, 50);
  EXPECT_EQ(s->graphics().bounds(), (Rectangle{0, 0, 50, 50}));
  s->graphics().clear();
  EXPECT_TRUE(s->graphics().empty());
  EXPECT_TRUE(s->graphics().bounds().isEmpty());
  expectProbes({{25, 25, kWhite}});
}

TEST(GraphicsBounds, IncludeStrokesAndIgnoreBadNumbers) {
  Graphics g(nullptr);
  g.lineStyle(4, 0);
  g.drawRect(10, 10, 20, 20);
  g.drawRect(std::numeric_limits<double>::quiet_NaN(), 0, 1000, 1000);
  Rectangle b = g.bounds();
  EXPECT_NEAR(b.x, 8, 1e-9);
  EXPECT_NEAR(b.right(), 32, 1e-9);
  int changes = 0;
  Graphics counted([&] { ++changes; });
  counted.beginFill(0);
  counted.drawCircle(0, 0, 5);
  counted.clear();
  counted.clear();  // nothing left to clear: no change
  EXPECT_EQ(changes, 3);
}

}  // namespace
