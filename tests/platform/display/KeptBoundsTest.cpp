/*
 * Checks that the bounds display objects keep between calls stay equal to bounds worked out
 * afresh. The test builds one tree of rows, text, a bitmap, a stroke and hidden and scaled parts,
 * then runs a list of changes on it. After each change it asks every object still in the tree for
 * its bounds and hit bounds and compares them with a plain recursive measurement. The changes add
 * up, so a step starts from the tree the earlier steps left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"

using namespace orvo::platform::display;
using orvo::platform::text::TextField;

namespace {

// The bounds measured from nothing, the way the kept ones must come out.
Rectangle measured(const DisplayObject& o, bool hit) {
  // For the hit area each object's own content grows by 1 before its children join, so the margin
  // of a child is scaled along with the child.
  Rectangle r = hit ? o.contentBounds().inflated(1) : o.contentBounds();
  if (const DisplayObjectContainer* c = o.asContainer())
    for (const auto& child : c->children())
      if (child->visible())
        r = r.unionWith(child->transform().transformRect(measured(*child, hit)));
  // The clip comes last and in the object's own space, so it cuts the children as well as the
  // content.
  if (o.scrollRect()) r = r.intersection(*o.scrollRect());
  return r;
}

// Two empty rectangles match wherever they lie. Otherwise the four edges are compared, with room
// for rounding errors from different orders of calculation.
bool near(const Rectangle& a, const Rectangle& b) {
  if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
  auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
  return close(a.x, b.x) && close(a.y, b.y) && close(a.right(), b.right()) &&
         close(a.bottom(), b.bottom());
}

std::string show(const Rectangle& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) +
         " x " + std::to_string(r.height);
}

// Lists a parent before its children, so the reversed list has every object before its ancestors.
// Invisible objects are listed too and must keep right bounds themselves.
void collect(const std::shared_ptr<DisplayObject>& o,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(o);
  if (const DisplayObjectContainer* c = o->asContainer())
    for (const auto& child : c->children()) collect(child, out);
}

std::shared_ptr<Sprite> box(double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->setX(x);
  s->setY(y);
  // The fill is left open, so a later step can draw another filled rectangle into a row without
  // starting a new one.
  s->graphics().beginFill(0x3366CC);
  s->graphics().drawRect(0, 0, w, h);
  return s;
}

// Every change that moves, resizes or redraws something keeps the bounds of the object and of
// its ancestors right, whichever objects were asked before and in which order.
TEST(KeptBounds, FollowEveryChangeOfTheTree) {
  auto stage = std::make_shared<Stage>(400, 400);
  auto page = box(0, 0, 300, 40);
  // Rows start at y = 50 + 30 * i, so row 5 starts at 200, right at the end of this clip, and the
  // later rows lie beyond it. Changes to them show in the page's bounds only after the page is
  // scrolled or the clip dropped.
  page->setScrollRect(Rectangle{0, 0, 300, 200});
  stage->addChild(page);
  std::vector<std::shared_ptr<Sprite>> rows;
  for (int i = 0; i < 12; ++i) {
    rows.push_back(box(10, 50 + i * 30, 200, 25));
    page->addChild(rows.back());
  }
  auto mark = std::make_shared<Shape>();
  mark->graphics().lineStyle(2, 0);
  mark->graphics().moveTo(0, 0);
  mark->graphics().lineTo(40, 10);
  rows[1]->addChild(mark);
  auto field = std::make_shared<TextField>();
  field->setX(20);
  field->setWidth(80);
  field->setHeight(20);
  rows[2]->addChild(field);
  auto picture = std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10));
  rows[3]->addChild(picture);
  auto hidden = box(0, 0, 20, 20);
  hidden->setVisible(false);
  // Much wider than its row, so the row's bounds show at once if a hidden part is counted.
  hidden->addChild(box(0, 0, 500, 5));
  rows[4]->addChild(hidden);
  auto scaled = box(250, 0, 10, 10);
  scaled->setScaleX(2);
  scaled->addChild(box(5, 5, 10, 10));
  stage->addChild(scaled);

  // The order matters. For example, the swap and the move put rows 8 and 0 at indices 9 and 10,
  // and those are the two the range removal takes.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"move a row", [&] { rows[0]->setX(-30); }},
      {"scale a row", [&] { rows[5]->setScaleY(3); }},
      {"a row draws more", [&] { rows[6]->graphics().drawRect(0, 0, 400, 60); }},
      {"the widest row draws less",
       [&] {
         // Clearing drops the fill along with the drawing, so a new one must begin first. The row
         // then shrinks, which a union that only ever grows would miss.
         rows[6]->graphics().clear();
         rows[6]->graphics().beginFill(0);
         rows[6]->graphics().drawRect(0, 0, 50, 5);
       }},
      {"hide rows",
       [&] {
         rows[7]->setVisible(false);
         rows[11]->setVisible(false);
       }},
      {"show one again", [&] { rows[7]->setVisible(true); }},
      {"change inside a hidden part, then show it",
       [&] {
         // The change happens while nothing of it shows in the row; showing the part afterwards
         // must bring in the new position, not the one from before.
         hidden->getChildAt(0)->setY(-80);
         hidden->setVisible(true);
       }},
      {"scroll",
       [&] {
         page->setScrollRect(Rectangle{0, 150, 300, 200});
       }},
      {"drop the clip", [&] { page->setScrollRect(std::nullopt); }},
      {"a line grows in a row", [&] { mark->graphics().lineTo(260, 40); }},
      {"text field resized", [&] { field->setWidth(300); }},
      {"text changes", [&] { field->setText(u"课堂 lesson"); }},
      {"bitmap data replaced",
       [&] { picture->setBitmapData(std::make_shared<BitmapData>(90, 30)); }},
      {"bitmap taken away", [&] { picture->setBitmapData(nullptr); }},
      {"add a child", [&] { rows[8]->addChild(box(-50, -50, 10, 10)); }},
      {"remove a child", [&] { rows[8]->removeChildAt(0); }},
      {"reparent", [&] { rows[9]->addChild(mark); }},
      {"swap rows", [&] { page->swapChildren(rows[0].get(), rows[9].get()); }},
      {"move a row in the list", [&] { page->setChildIndex(rows[10].get(), 0); }},
      {"scale the outer object", [&] { scaled->setScaleX(0.25); }},
      {"set a width", [&] { rows[10]->setWidth(33); }},
      {"a filter", [&] { rows[1]->setFilters({DropShadowFilter{}}); }},
      {"remove a range", [&] { page->removeChildren(9, 10); }},
      {"nested change after only the inner object was asked",
       [&] {
         (void)mark->getBounds(nullptr);
         mark->setX(500);
       }},
      {"scale to nothing", [&] { rows[2]->setScaleX(0); }},
  };
  int order = 0;
  for (const Step& s : steps) {
    s.change();
    std::vector<std::shared_ptr<DisplayObject>> all;
    // Gathered again for each step, since steps add, remove and move objects.
    collect(stage, all);
    // Ask leaves first on every other step, so that objects become valid in both orders.
    if (++order % 2) std::reverse(all.begin(), all.end());
    for (const auto& o : all) {
      const Rectangle kept = o->getBounds(nullptr), fresh = measured(*o, false);
      EXPECT_TRUE(near(kept, fresh))
          << s.what << ": " << orvo::platform::value::toUtf8(o->classPath()) << " keeps "
          << show(kept) << ", measures " << show(fresh);
      // Hit bounds are checked on the same object right after the plain ones, so the two must not
      // be mixed up.
      EXPECT_TRUE(near(o->hitBounds(), measured(*o, true))) << s.what << " (hit area)";
    }
  }
}

}  // namespace
