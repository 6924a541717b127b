#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"

using namespace orvo::platform::display;

namespace {

bool sameImage(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.data() + y * a.stride(), b.data() + y * b.stride(), a.width() * 4) != 0)
      return false;
  return true;
}

int64_t area(const std::vector<PixelRect>& rects) {
  int64_t sum = 0;
  for (const PixelRect& r : rects) sum += int64_t(r.width) * r.height;
  return sum;
}

std::shared_ptr<Sprite> box(double x, double y, double w, double h, uint32_t color) {
  auto s = std::make_shared<Sprite>();
  s->setX(x);
  s->setY(y);
  s->graphics().beginFill(color);
  s->graphics().lineStyle(2, 0x000000);
  s->graphics().drawRoundRectComplex(0, 0, w, h, 4, 4, 0, 0);
  return s;
}

TEST(DirtyRender, IncrementalFramesMatchAFullRedraw) {
  auto stage = std::make_shared<Stage>(240, 240);
  auto a = box(10, 10, 30, 30, 0xFF0000);
  auto list = box(100, 20, 100, 120, 0xEEEEEE);
  list->setScrollRect(Rectangle{0, 0, 100, 120});
  std::vector<std::shared_ptr<Sprite>> rows;
  for (int i = 0; i < 6; ++i) {
    rows.push_back(box(5, 5 + i * 40, 90, 35, 0x3366CC + i * 0x101010));
    list->addChild(rows.back());
  }
  auto shadowed = box(20, 150, 60, 40, 0x00AA00);
  shadowed->setFilters({DropShadowFilter{}});
  auto data = std::make_shared<BitmapData>(8, 8, true, 0xFF888888);
  auto bitmap = std::make_shared<Bitmap>(data);
  bitmap->setX(200);
  bitmap->setY(200);
  for (auto o : std::vector<std::shared_ptr<DisplayObject>>{a, list, shadowed, bitmap})
    stage->addChild(o);

  Renderer renderer;
  Surface incremental(240, 240), full(240, 240);
  EXPECT_EQ(renderer.render(*stage, incremental), (std::vector<PixelRect>{{0, 0, 240, 240}}));
  EXPECT_TRUE(renderer.render(*stage, incremental).empty());  // nothing changed

  struct Step {
    const char* what;
    std::function<void()> change;
    int64_t maxArea;  // the change must not redraw more than this
  } steps[] = {
      {"move", [&] { a->setX(50); }, 80 * 40},
      {"alpha", [&] { a->setAlpha(0.4); }, 40 * 40},
      {"scroll",
       [&] {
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
  };
  for (const Step& s : steps) {
    s.change();
    const auto& dirty = renderer.render(*stage, incremental);
    EXPECT_FALSE(dirty.empty()) << s.what;
    EXPECT_LE(area(dirty), s.maxArea) << s.what;
    Renderer::renderAll(*stage, full);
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
    d->setX((i * 37) % 390);
    d->setY((i * 91) % 390);
    stage->addChild(d);
    dots.push_back(d);
  }
  Renderer renderer;
  Surface surface(400, 400);
  renderer.render(*stage, surface);
  for (auto& d : dots) d->setAlpha(0.5);
  EXPECT_LE(renderer.render(*stage, surface).size(), Renderer::kMaxDirtyRects);
}

}  // namespace
