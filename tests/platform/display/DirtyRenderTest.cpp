/*
 * Checks that redrawing only what changed gives the same picture as redrawing everything, and that
 * it saves the work it should. One renderer keeps its state and its surface from frame to frame,
 * while renderAll paints a second surface from nothing for comparison. The tests run lists of
 * changes, each building on the state the ones before it left, so their order matters. Besides the
 * pixels they look at the reported dirty rectangles and at a display object that counts how often
 * it is measured and drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"
#include "platform/display/detail/PaintContext.h"
#include "platform/text/TextField.h"

using namespace orvo::platform::display;
using orvo::platform::text::TextField;

namespace {

// Compares row by row and only width * 4 bytes of each, since the padding up to the stride may
// differ. Both surfaces must have the same size.
bool sameImage(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), a.width() * 4) != 0)
      return false;
  return true;
}

// Overlapping rectangles count twice, so this measures the work done and not the area covered. The
// product is widened before multiplying.
int64_t area(const std::vector<PixelRect>& rects) {
  int64_t sum = 0;
  for (const PixelRect& r : rects) sum += int64_t(r.width) * r.height;
  return sum;
}

// The line is 2 wide and reaches past w by h, so a box touches slightly more pixels than its size.
// With its rounded corners it is also no plain rectangle that could hide what lies below.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, uint32_t color) {
  auto s = std::make_shared<Sprite>();
  s->setX(x);
  s->setY(y);
  s->graphics().beginFill(color);
  s->graphics().lineStyle(2, 0x000000);
  s->graphics().drawRoundRectComplex(0, 0, w, h, 4, 4, 0, 0);
  return s;
}

// A row that counts how often it is measured and drawn.
class CountingRow : public DisplayObject {
 public:
  Rectangle contentBounds() const override {
    ++measured;
    return {0, 0, 100, height};
  }
  void paintContent(detail::PaintContext&) const override { ++drawn; }
  void grow() {
    height += 10;
    // Reports the change to the renderer, which otherwise has no reason to measure the row again.
    invalidateContent();
  }
  double height = 20;
  // Mutable because the overrides that count are const.
  mutable int measured = 0, drawn = 0;
};

TEST(DirtyRender, IncrementalFramesMatchAFullRedraw) {
  auto stage = std::make_shared<Stage>(240, 240);
  auto a = box(10, 10, 30, 30, 0xFF0000);
  auto list = box(100, 20, 100, 120, 0xEEEEEE);
  // The rows are 40 apart and start at 5, so rows 0 to 2 lie in the 120 high clip and row 3 starts
  // at 125.
  list->setScrollRect(Rectangle{0, 0, 100, 120});
  // 30 rows in a clip that shows three: most of them lie off screen.
  std::vector<std::shared_ptr<Sprite>> rows;
  for (int i = 0; i < 30; ++i) {
    rows.push_back(box(5, 5 + i * 40, 90, 35, 0x3366CC + i * 0x101010));
    list->addChild(rows.back());
  }
  auto shadowed = box(20, 150, 60, 40, 0x00AA00);
  shadowed->setFilters({DropShadowFilter{}});
  auto label = std::make_shared<TextField>();
  label->setWidth(80);
  label->setHeight(30);
  // Row 26 sits at 5 + 26 * 40 = 1045, far below the clip, so the text stays out of view until the
  // list is scrolled there.
  rows[26]->addChild(label);
  auto data = std::make_shared<BitmapData>(8, 8, true, 0xFF888888);
  auto bitmap = std::make_shared<Bitmap>(data);
  bitmap->setX(200);
  bitmap->setY(200);
  for (auto o : std::vector<std::shared_ptr<DisplayObject>>{a, list, shadowed, bitmap})
    stage->addChild(o);

  Renderer renderer;
  Surface incremental(240, 240), full(240, 240);
  // The renderer has no earlier frame to build on, so the whole surface is reported.
  EXPECT_EQ(renderer.render(*stage, incremental), (std::vector<PixelRect>{{0, 0, 240, 240}}));
  EXPECT_TRUE(renderer.render(*stage, incremental).empty());  // nothing changed

  // The limits leave some room. For the first move, the old and new place of the box span about x
  // 9 to 81, that is 72 by 32, which fits in 80 * 40 even as one rectangle.
  struct Step {
    const char* what;
    std::function<void()> change;
    int64_t maxArea;  // the change must not redraw more than this; 0: it redraws nothing
  } steps[] = {
      {"move", [&] { a->setX(50); }, 80 * 40},
      {"alpha", [&] { a->setAlpha(0.4); }, 40 * 40},
      {"scroll",
       [&] {
         // The half pixel puts the rows at fractional positions, where edges cover pixels only
         // partly.
         list->setScrollRect(Rectangle{0, 37.5, 100, 120});
       },
       110 * 130},
      {"hide row", [&] { rows[2]->setVisible(false); }, 100 * 45},
      {"redraw row",
       [&] {
         rows[3]->graphics().clear();
         rows[3]->graphics().beginFill(0xFFFF00);
         rows[3]->graphics().drawCircle(45, 17, 17);
       },
       100 * 45},
      {"remove", [&] { stage->removeChild(a.get()); }, 40 * 40},
      {"add back under", [&] { stage->addChildAt(a, 0); }, 40 * 40},
      {"swap rows", [&] { list->swapChildren(rows[0].get(), rows[1].get()); }, 100 * 90},
      {"pixel", [&] { data->setPixel32(3, 3, 0xFFFF0000); }, 12 * 12},
      {"shadow moves", [&] { shadowed->setX(25.5); }, 90 * 70},
      {"shadow changes",
       [&] {
         DropShadowFilter f;
         f.distance = 8;
         f.blurX = 8;
         shadowed->setFilters({f});
       },
       100 * 80},
      {"reparent", [&] { list->addChild(a); }, 120 * 130},
      {"nested move under a moved parent",
       [&] {
         list->setY(30);
         rows[4]->setX(20);
       },
       120 * 150},
      // Off screen: nothing shows, nothing is drawn, and what was kept is right once it shows.
      {"move an off-screen row", [&] { rows[20]->setX(30); }, 0},
      {"redraw an off-screen row",
       [&] {
         rows[21]->graphics().clear();
         rows[21]->graphics().beginFill(0xFF00FF);
         rows[21]->graphics().drawRect(0, 0, 60, 20);
       },
       0},
      {"add off-screen rows",
       [&] {
         list->addChild(box(40, 900, 50, 30, 0x00FFFF));
         list->addChildAt(box(0, 1000, 50, 30, 0x00FF00), 3);
       },
       0},
      {"remove off-screen rows",
       [&] {
         list->removeChild(rows[22].get());
         list->removeChild(rows[28].get());
       },
       0},
      {"hide and show off-screen rows",
       [&] {
         rows[23]->setVisible(false);
         rows[2]->setVisible(true);
         rows[2]->setY(960);  // hidden on screen, shown off screen
       },
       0},
      {"text changes off screen", [&] { label->setText(u"Lesson 课堂"); }, 0},
      {"scroll to the rows changed off screen",
       [&] {
         // The view now spans 805 to 925. Row 20 at 805 was moved, row 21 at 845 was redrawn, row
         // 22 at 885 was removed and a new box was added at 900, so earlier off-screen changes
         // become visible here for the first time.
         list->setScrollRect(Rectangle{0, 805, 100, 120});
       },
       110 * 130},
      {"an off-screen row moves into view", [&] { rows[29]->setY(820); }, 100 * 45},
      {"a row in view moves off screen", [&] { rows[20]->setY(2000); }, 100 * 45},
      {"scroll to the text",
       [&] {
         // Brings row 26 at 1045 into view, with the text that was set while it was off screen.
         list->setScrollRect(Rectangle{0, 1030, 100, 120});
       },
       110 * 130},
      {"text changes in view", [&] { label->setText(u"课堂"); }, 90 * 40},
      {"remove a row in view", [&] { list->removeChild(rows[27].get()); }, 100 * 45},
  };
  for (const Step& s : steps) {
    s.change();
    const auto& dirty = renderer.render(*stage, incremental);
    // Checks both directions: a visible change must report something, and one out of view must
    // report nothing.
    EXPECT_EQ(dirty.empty(), s.maxArea == 0) << s.what;
    EXPECT_LE(area(dirty), s.maxArea) << s.what;
    Renderer::renderAll(*stage, full);
    // A change whose area was not reported leaves old pixels in the incremental surface, and they
    // show up as a difference here.
    EXPECT_TRUE(sameImage(incremental, full)) << s.what;
  }
}

TEST(DirtyRender, ManyScatteredChangesMergeIntoFewRectangles) {
  auto stage = std::make_shared<Stage>(400, 400);
  std::vector<std::shared_ptr<Shape>> dots;
  for (int i = 0; i < 40; ++i) {
    auto d = std::make_shared<Shape>();
    d->graphics().beginFill(0);
    d->graphics().drawRect(0, 0, 3, 3);
    // The factors scatter the dots over the stage, so that their small areas are mostly far apart.
    d->setX((i * 37) % 390);
    d->setY((i * 91) % 390);
    stage->addChild(d);
    dots.push_back(d);
  }
  Renderer renderer;
  Surface surface(400, 400);
  renderer.render(*stage, surface);
  // Changes all 40 dots in one frame; without merging, that could mean a rectangle for each.
  for (auto& d : dots) d->setAlpha(0.5);
  EXPECT_LE(renderer.render(*stage, surface).size(), Renderer::kMaxDirtyRects);
}

TEST(DirtyRender, AFrameMeasuresWhatChangedAndDrawsWhatShows) {
  auto stage = std::make_shared<Stage>(200, 200);
  auto list = std::make_shared<Sprite>();
  list->setScrollRect(Rectangle{0, 0, 100, 100});
  stage->addChild(list);
  std::vector<std::shared_ptr<CountingRow>> rows;
  for (int i = 0; i < 1000; ++i) {
    rows.push_back(std::make_shared<CountingRow>());
    rows.back()->setY(i * 20);
    list->addChild(rows.back());
  }
  Renderer renderer;
  Surface surface(200, 200);
  renderer.render(*stage, surface);
  // Adds up the counters of all rows and resets them, so each call tells what happened since the
  // one before.
  auto counts = [&] {
    int measured = 0, drawn = 0;
    for (auto& r : rows) {
      measured += r->measured;
      drawn += r->drawn;
      r->measured = r->drawn = 0;
    }
    return std::pair{measured, drawn};
  };
  // Discards the counts of the first frame, in which everything was new.
  counts();

  list->setScrollRect(Rectangle{0, 30, 100, 100});  // rows 1 to 6 show
  EXPECT_FALSE(renderer.render(*stage, surface).empty());
  // Scrolling changes no row's own content, so nothing is measured again.
  EXPECT_EQ(counts(), (std::pair{0, 6}));

  // Row 500 lies at y 10000, far outside the clip.
  rows[500]->grow();  // off screen: measured once, nothing drawn
  EXPECT_TRUE(renderer.render(*stage, surface).empty());
  EXPECT_EQ(counts(), (std::pair{1, 0}));

  // Row 3 covers y 60 to 80 and grows to 90, which runs into row 4 at 80. The limit of 4 also
  // leaves room for neighbours that only touch the area.
  rows[3]->grow();  // it and the rows it now overlaps are drawn again
  EXPECT_FALSE(renderer.render(*stage, surface).empty());
  auto [measured, drawn] = counts();
  EXPECT_EQ(measured, 1);
  EXPECT_LE(drawn, 4);
}

// What an opaque object hides is not drawn, and the picture stays what a full redraw makes
// of it: at fractional positions and scales, under clips, shadows and partial opacity, with
// things changing above and below it.
TEST(DirtyRender, OpaqueObjectsHideWhatLiesBelow) {
  auto stage = std::make_shared<Stage>(200, 200);
  auto below = std::make_shared<CountingRow>();  // 100 x 20 at (40, 40): hidden
  below->setX(40);
  below->setY(40);
  auto peeking = box(150, 150, 45, 45, 0xFF0000);  // reaches out beyond the cover
  auto holder = std::make_shared<Sprite>();
  auto cover = std::make_shared<Sprite>();
  cover->graphics().beginFill(0x336699);
  cover->graphics().drawRect(0, 0, 170, 170);
  cover->graphics().endFill();
  cover->graphics().lineStyle(1, 0x000000);  // drawn above the fill: it stays a cover
  cover->graphics().moveTo(0, 85);
  cover->graphics().lineTo(170, 85);
  cover->setX(10);
  cover->setY(10);
  holder->addChild(cover);
  // Lies above the cover and so has to be drawn on top of it. The order of the addChild calls
  // below sets the stacking.
  auto above = box(60, 60, 30, 30, 0x00FF00);
  for (auto o : std::vector<std::shared_ptr<DisplayObject>>{below, peeking, holder, above})
    stage->addChild(o);

  Renderer renderer;
  Surface incremental(200, 200), full(200, 200);
  renderer.render(*stage, incremental);
  // Even the first full frame skips the row, because the cover spans 10 to 180 both ways and the
  // row only x 40 to 140 and y 40 to 60.
  EXPECT_EQ(below->drawn, 0);
  Renderer::renderAll(*stage, full);
  EXPECT_TRUE(sameImage(incremental, full));

  // Made without transparency, so the bitmap can hide things just as an opaque fill does.
  auto data = std::make_shared<BitmapData>(180, 180, false, 0xFF808000);
  auto picture = std::make_shared<Bitmap>(data);
  // Moving or scaling the cover slightly makes only its edge pixels partly covered. At x 10.5 it
  // still reaches 180.5, well around the hidden row, so the row stays undrawn.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool belowDrawn;  // whether the hidden row is drawn when everything is drawn again
  } steps[] = {
      {"half a pixel off", [&] { cover->setX(10.5); }, false},
      {"scaled", [&] { cover->setScaleY(1.05); }, false},
      {"below changes", [&] { peeking->setX(140); }, false},
      {"above changes", [&] { above->setY(100); }, false},
      {"not quite opaque", [&] { cover->setAlpha(0.99); }, true},
      {"opaque under a translucent parent",
       [&] {
         // The cover itself is opaque again, but the parent's 0.5 applies to it too, so what lies
         // below shows through.
         cover->setAlpha(1);
         holder->setAlpha(0.5);
       },
       true},
      {"clipped by the parent",
       [&] {
         // The clip cuts the cover off at x 170, which still contains the row's right end at 140.
         holder->setAlpha(1);
         holder->setScrollRect(Rectangle{0, 0, 170, 190});
       },
       false},
      {"casting a shadow",
       [&] {
         holder->setScrollRect(std::nullopt);
         cover->setFilters({DropShadowFilter{}});
       },
       false},
      {"the parent casts a shadow",
       [&] {
         cover->setFilters({});
         holder->setFilters({DropShadowFilter{}});
       },
       false},
      {"rounded: no longer a rectangle",
       [&] {
         // The row lies well away from the rounded corners, yet it is drawn: a fill that is not a
         // plain rectangle does not count as a cover.
         holder->setFilters({});
         cover->graphics().clear();
         cover->graphics().beginFill(0x336699);
         cover->graphics().drawRoundRectComplex(0, 0, 170, 170, 8, 8, 8, 8);
       },
       true},
      {"a rectangle drawn side by side",
       [&] {
         // The fill closes the path from the last point back to the first, so three lines are
         // enough to make a full rectangle.
         cover->graphics().clear();
         cover->graphics().beginFill(0x996633);
         cover->graphics().moveTo(0, 0);
         cover->graphics().lineTo(170, 0);
         cover->graphics().lineTo(170, 170);
         cover->graphics().lineTo(0, 170);
       },
       false},
      {"a rectangle with a hole", [&] { cover->graphics().drawRect(50, 50, 20, 20); }, true},
      {"an opaque bitmap on top",
       [&] {
         // The cover has a hole by now and no longer hides the row. The picture takes over,
         // reaching from x 5.25 to 185.25.
         holder->addChild(picture);
         picture->setX(5.25);
       },
       false},
      {"its pixels change", [&] { data->setPixel32(100, 100, 0xFFFFFFFF); }, false},
  };
  for (const Step& s : steps) {
    s.change();
    renderer.render(*stage, incremental);
    Renderer::renderAll(*stage, full);
    EXPECT_TRUE(sameImage(incremental, full)) << s.what;
    // Reset after renderAll, which may have drawn the row too, so that only the frame below is
    // counted.
    below->drawn = 0;
    // Makes the whole stage dirty. The count then depends on whether the row is hidden, not on
    // whether the step happened to touch its area.
    renderer.invalidateAll();
    renderer.render(*stage, incremental);
    EXPECT_TRUE(sameImage(incremental, full)) << s.what << " (everything drawn again)";
    EXPECT_EQ(below->drawn > 0, s.belowDrawn) << s.what;
  }
}

}  // namespace
