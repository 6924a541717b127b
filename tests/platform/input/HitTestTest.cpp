/*
 * Looks up which object lies under a stage point, using real display trees on a 300 by 300 stage.
 * findTarget obeys the mouse switches and falls back to the stage, while objectUnderPoint ignores
 * the switches and can answer with a plain shape or with null. Later children lie on top, so the
 * order in which a case adds its objects decides the expected winner. The last case counts how
 * many drawings are tested, to keep lookups in long lists cheap.
 */
#include "platform/input/HitTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

using namespace orvo::platform::display;
using orvo::platform::input::HitTest;

namespace {

// The rectangle is offset inside the drawing; the sprite itself stays at its parent's origin.
// Coordinates passed here are therefore the parent's coordinates.
std::shared_ptr<Sprite> filled(DisplayObjectContainer& parent, Rectangle r, double alpha = 1) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(0x808080, alpha);
  s->graphics().drawRect(r.x, r.y, r.width, r.height);
  parent.addChild(s);
  return s;
}

class HitTestTest : public ::testing::Test {
 protected:
  // The temporary shared pointer is gone on return, so the result is good for comparing with
  // objects that the test or the stage still holds.
  InteractiveObject* at(double x, double y) { return HitTest::findTarget(*stage, {x, y}).get(); }
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 300);
};

TEST_F(HitTestTest, WhatIsDrawnCatchesThePointerAtAnyAlpha) {
  auto invisibleFill = filled(*stage, {0, 0, 100, 100}, 0);
  auto nothing = std::make_shared<Sprite>();
  stage->addChild(nothing);  // on top, draws nothing
  EXPECT_EQ(at(50, 50), invisibleFill.get());
  EXPECT_EQ(at(150, 50), stage.get());  // nothing drawn there: the stage takes it
  // Unlike a fill with alpha 0, an invisible object is no longer hit.
  invisibleFill->setVisible(false);
  EXPECT_EQ(at(50, 50), stage.get());
}

TEST_F(HitTestTest, ShapesAndStrokesFollowTheirOutline) {
  auto lower = filled(*stage, {0, 0, 300, 300});
  auto ring = std::make_shared<Sprite>();
  stage->addChild(ring);
  ring->graphics().beginFill(0xFF0000);
  ring->graphics().drawRect(0, 0, 100, 100);
  ring->graphics().drawRect(25, 25, 50, 50);  // even-odd hole
  ring->graphics().endFill();
  // A stroke 6 wide around x 150 covers 147 to 153, so 152 hits it and 160 does not.
  ring->graphics().lineStyle(6, 0);
  ring->graphics().moveTo(150, 0);
  ring->graphics().lineTo(150, 100);
  auto circle = std::make_shared<Sprite>();
  stage->addChild(circle);
  circle->setX(200);
  circle->setY(200);
  circle->graphics().beginFill(0);
  circle->graphics().drawCircle(0, 0, 40);
  EXPECT_EQ(at(10, 10), ring.get());
  EXPECT_EQ(at(50, 50), lower.get());  // in the hole
  EXPECT_EQ(at(152, 50), ring.get());  // on the line
  EXPECT_EQ(at(160, 50), lower.get());
  // This point is 35 from the centre, within the radius of 40. The point (235, 235) is about 49.5
  // away although it lies in the bounding box.
  EXPECT_EQ(at(200, 235), circle.get());
  EXPECT_EQ(at(235, 235), lower.get());  // inside the circle's box, outside the circle
}

TEST_F(HitTestTest, NonInteractiveDrawingsBelongToTheirParent) {
  auto parent = std::make_shared<Sprite>();
  stage->addChild(parent);
  auto shape = std::make_shared<Shape>();
  parent->addChild(shape);
  shape->setX(10);
  shape->setScaleX(2);
  shape->graphics().beginFill(0);
  shape->graphics().drawRect(0, 0, 50, 50);  // covers x 10..110
  // Stage x is 10 + 2 * local x, so 100 maps to 45 inside the rectangle and 115 to 52.5 outside
  // it. The shape cannot be a target, so its parent is answered.
  EXPECT_EQ(at(100, 10), parent.get());
  EXPECT_EQ(at(115, 10), stage.get());
}

TEST_F(HitTestTest, InputSwitchesDecideWhoTakesThePointer) {
  auto lower = filled(*stage, {0, 0, 300, 300});
  auto group = filled(*stage, {0, 0, 200, 200});
  auto child = filled(*group, {50, 50, 20, 20});

  // Covers the four combinations of the two switches. The point (60, 60) lies on the child and
  // (150, 150) on the group's drawing alone. Switching the group off does not switch its children
  // off, and whatever the group lets through lands on `lower`.
  struct Case {
    const char* what;
    bool groupEnabled, groupChildren;
    InteractiveObject *onChild, *onGroup;
  } cases[] = {
      {"both on", true, true, child.get(), group.get()},
      {"children off", true, false, group.get(), group.get()},
      {"group off", false, true, child.get(), lower.get()},
      {"both off", false, false, lower.get(), lower.get()},
  };
  for (const Case& k : cases) {
    group->setMouseEnabled(k.groupEnabled);
    group->setMouseChildren(k.groupChildren);
    EXPECT_EQ(at(60, 60), k.onChild) << k.what;
    EXPECT_EQ(at(150, 150), k.onGroup) << k.what;
  }
  // A disabled child lets the pointer through to its parent's drawing.
  group->setMouseEnabled(true);
  group->setMouseChildren(true);
  child->setMouseEnabled(false);
  EXPECT_EQ(at(60, 60), group.get());
}

TEST_F(HitTestTest, ScrollRectLimitsWhatCanBeHit) {
  auto list = std::make_shared<Sprite>();
  stage->addChild(list);
  list->setX(100);
  list->setY(100);
  // The clip's top left corner appears at the list's position, so stage y is 100 + local y - 50.
  // The rows drawn from local y 60 start at 110, and the clip ends at 200.
  list->setScrollRect(Rectangle{0, 50, 100, 100});
  auto above = filled(*list, {0, 0, 100, 40});    // scrolled out of view
  auto shown = filled(*list, {0, 60, 100, 100});  // shows at y 110 .. 200
  EXPECT_EQ(at(150, 105), stage.get());           // the clip's empty top part catches nothing
  EXPECT_EQ(at(150, 120), shown.get());
  EXPECT_EQ(at(150, 210), stage.get());  // below the clip
  EXPECT_EQ(at(150, 80), stage.get());   // where `above` would be without the clip
  // Takes stage coordinates and respects the clip of the parent, just as the lookup does.
  EXPECT_FALSE(above->hitTestPoint(150, 80));
  EXPECT_TRUE(shown->hitTestPoint(150, 120));
}

TEST_F(HitTestTest, ObjectUnderPointSkipsTheDraggedSubtree) {
  auto target = filled(*stage, {0, 0, 200, 200});
  auto inner = std::make_shared<Shape>();
  target->addChild(inner);
  inner->graphics().beginFill(0);
  inner->graphics().drawRect(40, 40, 20, 20);
  auto dragged = filled(*stage, {30, 30, 50, 50});
  dragged->setMouseEnabled(false);  // switches play no part here

  EXPECT_EQ(HitTest::objectUnderPoint(*stage, {50, 50}), dragged);
  // The shape itself is answered here, where findTarget would give its interactive parent.
  EXPECT_EQ(HitTest::objectUnderPoint(*stage, {50, 50}, dragged.get()), inner);
  EXPECT_EQ(HitTest::objectUnderPoint(*stage, {100, 100}, dragged.get()), target);
  // Where nothing is drawn the answer is null, not the stage.
  EXPECT_EQ(HitTest::objectUnderPoint(*stage, {250, 250}, dragged.get()), nullptr);
}

// A row that counts the hit tests of its drawing.
class CountingRow : public InteractiveObject {
 public:
  Rectangle contentBounds() const override { return {0, 0, 100, height}; }
  // Counts the call and leaves the answer to the base class. The counter is mutable because this
  // method is const.
  bool hitTestContent(Point local) const override {
    ++asked;
    return InteractiveObject::hitTestContent(local);
  }
  // The height feeds contentBounds(), so a change has to be announced with invalidateContent() for
  // areas kept from the old bounds.
  void grow(double h) {
    height = h;
    invalidateContent();
  }
  double height = 10;
  mutable int asked = 0;
};

TEST_F(HitTestTest, OnlyWhatLiesUnderThePointIsAsked) {
  auto list = std::make_shared<Sprite>();
  stage->addChild(list);
  list->setScrollRect(Rectangle{0, 0, 100, 300});
  std::vector<std::shared_ptr<CountingRow>> rows;
  // Row i covers y from 10 * i to 10 * i + 10, so y 55 belongs to row 5. The clip shows only the
  // first 300 of 20000.
  for (int i = 0; i < 2000; ++i) {
    rows.push_back(std::make_shared<CountingRow>());
    rows.back()->setY(i * 10);
    list->addChild(rows.back());
  }
  auto asked = [&] {
    int n = 0;
    // Reads and resets each counter, so every call reports the tests made since the previous one.
    for (auto& r : rows) n += std::exchange(r->asked, 0);
    return n;
  };
  EXPECT_EQ(at(50, 55), rows[5].get());
  EXPECT_EQ(asked(), 1);
  // Kept areas follow the rows: moved, grown, added, hidden, scrolled.
  rows[1500]->setY(52);
  // Row 1500 now spans 52 to 62 and was added after row 5, so it lies above it.
  EXPECT_EQ(at(50, 55), rows[1500].get());
  rows[1999]->grow(40);  // the top-most row now also covers 50 .. 90
  rows[1999]->setY(50);
  rows.push_back(std::make_shared<CountingRow>());
  // Index 0 puts the new row beneath all others. It changes the child list without taking any of
  // the points below.
  list->addChildAt(rows.back(), 0);
  EXPECT_EQ(at(50, 85), rows[1999].get());
  rows[1999]->setVisible(false);
  EXPECT_EQ(at(50, 85), rows[8].get());
  list->setScrollRect(Rectangle{0, 10000, 100, 300});
  // The scroll position adds 10000, so stage y 5 is local y 10005, in row 1000.
  EXPECT_EQ(at(50, 5), rows[1000].get());
  // The count spans the four lookups since the last reset, about two tests for each of them among
  // 2001 rows.
  EXPECT_LE(asked(), 8);
}

}  // namespace
