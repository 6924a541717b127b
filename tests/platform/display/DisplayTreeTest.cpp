/*
 * Checks a display tree built from containers and fixed-size leaves: child order, parent links,
 * ownership, coordinate conversion, bounds and property limits. Each test builds its own small
 * tree, changes it through the public calls and reads the result back, so the tests share no state
 * and can run in any order. List tests name the children and compare the names in order, because
 * that shows order and membership in one check. Geometry tests use sums small enough to follow by
 * hand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/value/Value.h"

using namespace orvo::platform::display;
using orvo::platform::value::Value;

namespace {

// A leaf that draws a fixed rectangle in its local space.
class Box : public DisplayObject {
 public:
  explicit Box(Rectangle r) : r_(r) {}
  // Answers in local space, before the object's own position and scale, so the tests can work out
  // from this rectangle what getBounds and width must give.
  Rectangle contentBounds() const override { return r_; }

 private:
  Rectangle r_;
};

// The name is optional, since only tests that compare child lists or look children up by name need
// one.
std::shared_ptr<DisplayObjectContainer> container(const char16_t* name = u"") {
  auto c = std::make_shared<DisplayObjectContainer>();
  c->setName(name);
  return c;
}

// Copies the child names in list order, first child first, so one comparison catches a wrong
// order, a missing child and a duplicate.
std::vector<std::u16string> names(const DisplayObjectContainer& c) {
  std::vector<std::u16string> out;
  for (const auto& child : c.children()) out.push_back(child->name());
  return out;
}

using Names = std::vector<std::u16string>;

TEST(DisplayTree, ChildListOperationsKeepOrderAndParent) {
  auto p = container(u"p");
  auto a = container(u"a"), b = container(u"b"), c = container(u"c");
  p->addChild(a);
  p->addChild(c);
  // Index 1 lies between a and c, so c moves up to index 2.
  p->addChildAt(b, 1);
  EXPECT_EQ(names(*p), (Names{u"a", u"b", u"c"}));
  EXPECT_EQ(p->numChildren(), 3);
  // parent() gives a raw pointer and parentRef() a shared one; both must lead to the same
  // container.
  EXPECT_EQ(b->parent(), p.get());
  EXPECT_EQ(b->parentRef(), p);
  EXPECT_EQ(p->getChildIndex(c.get()), 2);
  EXPECT_EQ(p->getChildAt(0), a);
  EXPECT_EQ(p->getChildByName(u"c"), c);
  EXPECT_EQ(p->getChildByName(u"zz"), nullptr);

  p->swapChildren(a.get(), c.get());
  EXPECT_EQ(names(*p), (Names{u"c", u"b", u"a"}));
  p->swapChildrenAt(0, 1);
  EXPECT_EQ(names(*p), (Names{u"b", u"c", u"a"}));
  // The others shift to make room and keep their order: b, c, a becomes a, b, c. Swapping a with
  // the first child would give a, c, b instead.
  p->setChildIndex(a.get(), 0);
  EXPECT_EQ(names(*p), (Names{u"a", u"b", u"c"}));
  // Adding a child again moves it; addChild puts it last.
  p->addChild(a);
  EXPECT_EQ(names(*p), (Names{u"b", u"c", u"a"}));
  p->addChildAt(a, 0);
  EXPECT_EQ(names(*p), (Names{u"a", u"b", u"c"}));

  // The removed child comes back as a shared pointer, so a caller can keep it alive after the
  // parent lets go.
  EXPECT_EQ(p->removeChild(b.get()), b);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(p->removeChildAt(0), a);
  EXPECT_EQ(names(*p), (Names{u"c"}));
}

TEST(DisplayTree, ReparentingTakesTheChildFromItsOldParent) {
  auto p = container(), q = container();
  auto a = container(u"a");
  p->addChild(a);
  q->addChild(a);
  // A child sits in one list at a time: adding it to q must also take it out of p, with no
  // removeChild call before.
  EXPECT_EQ(p->numChildren(), 0);
  EXPECT_EQ(a->parent(), q.get());
}

TEST(DisplayTree, ContainsCoversSelfAndDescendantsOnly) {
  auto p = container(), a = container(), b = container(), other = container();
  p->addChild(a);
  a->addChild(b);
  EXPECT_TRUE(p->contains(p.get()));
  EXPECT_TRUE(p->contains(b.get()));
  EXPECT_FALSE(a->contains(p.get()));
  EXPECT_FALSE(p->contains(other.get()));
  EXPECT_FALSE(p->contains(nullptr));
}

TEST(DisplayTree, RemoveChildrenTakesAnInclusiveRange) {
  struct Case {
    // Both ends are included: 1 to 2 takes two of the four children and 3 to 3 takes one. An end
    // past the last child is cut to it, so 2 to 99 removes children 2 and 3.
    int begin, end;
    Names left;
  } cases[] = {
      {0, INT_MAX, {}},
      {1, 2, {u"0", u"3"}},
      {2, 99, {u"0", u"1"}},
      {3, 3, {u"0", u"1", u"2"}},
  };
  for (const Case& k : cases) {
    auto p = container();
    for (const char16_t* n : {u"0", u"1", u"2", u"3"}) p->addChild(container(n));
    p->removeChildren(k.begin, k.end);
    EXPECT_EQ(names(*p), k.left) << k.begin << ".." << k.end;
  }
  auto empty = container();
  // The default range must also be accepted when there is no child at all.
  EXPECT_NO_THROW(empty->removeChildren());
}

// Each bad call must raise before it touches the tree. The checks at the end prove that: after all
// the failures p still holds just a, and the parent links are as they were.
TEST(DisplayTree, MisuseRaisesAndChangesNothing) {
  auto p = container(u"p"), a = container(u"a"), stranger = container(u"s");
  p->addChild(a);
  EXPECT_THROW(p->addChildAt(container(), 5), std::out_of_range);
  EXPECT_THROW(p->addChildAt(container(), -1), std::out_of_range);
  EXPECT_THROW(p->addChild(nullptr), std::invalid_argument);
  EXPECT_THROW(a->addChild(p), std::invalid_argument);  // an ancestor
  EXPECT_THROW(p->addChild(p), std::invalid_argument);  // itself
  // A stage is the root of a tree and can't become a child.
  EXPECT_THROW(p->addChild(std::make_shared<Stage>(10, 10)), std::invalid_argument);
  EXPECT_THROW(p->getChildIndex(stranger.get()), std::invalid_argument);
  EXPECT_THROW(p->removeChild(stranger.get()), std::invalid_argument);
  // With one child the valid indices end at 0, so 1 is already out of range here and for
  // setChildIndex.
  EXPECT_THROW(p->removeChildAt(1), std::out_of_range);
  EXPECT_THROW(p->getChildAt(-1), std::out_of_range);
  EXPECT_THROW(p->setChildIndex(a.get(), 1), std::out_of_range);
  EXPECT_THROW(p->swapChildren(a.get(), stranger.get()), std::invalid_argument);
  // A negative start raises, unlike an end that is too large, which is cut.
  EXPECT_THROW(p->removeChildren(-1, 0), std::out_of_range);
  EXPECT_EQ(names(*p), (Names{u"a"}));
  EXPECT_EQ(a->parent(), p.get());
  EXPECT_EQ(p->parent(), nullptr);
}

TEST(DisplayTree, ParentOwnsChildrenAndTheLinkUpIsWeak) {
  std::weak_ptr<DisplayObjectContainer> weakChild;
  std::shared_ptr<DisplayObjectContainer> kept;
  {
    // At the end of this block the locals go first and then p, so by then p holds the last
    // reference to a, while b is still held by kept.
    auto p = container();
    auto a = container(), b = container();
    p->addChild(a);
    p->addChild(b);
    weakChild = a;
    kept = b;
  }
  EXPECT_TRUE(weakChild.expired());  // owned by the parent only: gone with it
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->parent(), nullptr);  // outlived its parent: the link up is cleared
  EXPECT_EQ(kept->parentRef(), nullptr);
}

TEST(DisplayTree, DisplayObjectsAreValues) {
  auto c = container(u"x");
  Value v(c);
  EXPECT_TRUE(v.isInstance());
  // The value hands back the same object, not a copy, and the class path is that of the real class
  // even when read through the base type.
  EXPECT_EQ(v.as<DisplayObjectContainer>(), c);
  EXPECT_EQ(v.as<DisplayObject>()->classPath(), u"orvo.platform.display.DisplayObjectContainer");
}

TEST(DisplayTree, CoordinatesFollowPositionScaleAndScrollOffset) {
  auto stage = std::make_shared<Stage>(720, 1280);
  auto outer = container(), inner = container();
  stage->addChild(outer);
  outer->addChild(inner);
  outer->setX(100);
  outer->setY(50);
  outer->setScaleX(2);
  outer->setScaleY(2);
  inner->setX(10);
  inner->setY(20);
  // The scroll offset shifts the local space: local (30, 40) shows at the object's position.
  inner->setScrollRect(Rectangle{30, 40, 100, 100});

  Point g = inner->localToGlobal({30, 40});
  EXPECT_DOUBLE_EQ(g.x, 100 + 2 * 10);
  EXPECT_DOUBLE_EQ(g.y, 50 + 2 * 20);
  // Inward to outward: 35 - 30 + 10 = 15, then 15 * 2 + 100 = 130; and 41 - 40 + 20 = 21, then 21
  // * 2 + 50 = 92. The scroll offset comes off first, before any scale.
  g = inner->localToGlobal({35, 41});
  EXPECT_DOUBLE_EQ(g.x, 130);
  EXPECT_DOUBLE_EQ(g.y, 92);
  Point l = inner->globalToLocal({130, 92});
  EXPECT_DOUBLE_EQ(l.x, 35);
  EXPECT_DOUBLE_EQ(l.y, 41);
  EXPECT_EQ(inner->stage(), stage.get());
  // An object with no stage above it answers null.
  EXPECT_EQ(container()->stage(), nullptr);

  // A zero scale cannot be inverted: the conversion answers the origin instead of NaN.
  outer->setScaleX(0);
  EXPECT_EQ(inner->globalToLocal({1, 1}), (Point{0, 0}));
}

TEST(DisplayTree, BoundsCoverVisibleDescendantsInTheTargetSpace) {
  auto stage = std::make_shared<Stage>(720, 1280);
  auto p = container();
  stage->addChild(p);
  p->setX(10);
  p->setY(10);
  auto a = std::make_shared<Box>(Rectangle{0, 0, 50, 20});
  auto b = std::make_shared<Box>(Rectangle{0, 0, 10, 10});
  auto hidden = std::make_shared<Box>(Rectangle{0, 0, 500, 500});
  p->addChild(a);
  p->addChild(b);
  p->addChild(hidden);
  hidden->setVisible(false);
  b->setX(100);
  b->setY(40);
  b->setScaleX(3);

  // In its own space p spans a at 0 to 50 and b at 100 to 100 + 10 * 3 = 130, with b's bottom at
  // 40 + 10 = 50. The hidden box would stretch this to 500 if it counted.
  EXPECT_EQ(p->getBounds(nullptr), (Rectangle{0, 0, 130, 50}));
  // In the stage's space the position of p is added, while the size stays the same.
  EXPECT_EQ(p->getBounds(stage.get()), (Rectangle{10, 10, 130, 50}));
  EXPECT_EQ(b->getBounds(p.get()), (Rectangle{100, 40, 30, 10}));
  EXPECT_DOUBLE_EQ(p->width(), 130);
  EXPECT_DOUBLE_EQ(p->height(), 50);

  // The scroll rectangle clips the bounds.
  p->setScrollRect(Rectangle{0, 0, 60, 30});
  EXPECT_EQ(p->getBounds(stage.get()), (Rectangle{10, 10, 60, 30}));
}

TEST(DisplayTree, SettingWidthScalesWhatIsDrawn) {
  auto box = std::make_shared<Box>(Rectangle{0, 0, 40, 10});
  box->setWidth(100);
  // The width is reached through the scale: 100 / 40 = 2.5. The rectangle the box draws doesn't
  // change.
  EXPECT_DOUBLE_EQ(box->scaleX(), 2.5);
  EXPECT_DOUBLE_EQ(box->width(), 100);
  auto empty = container();
  empty->setWidth(100);  // draws nothing: nothing to scale
  EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST(DisplayTree, PropertySettersRejectBadNumbers) {
  auto o = container();
  o->setX(5);
  // NaN and infinity are ignored and the value set before stays, so x is still 5 and scaleY still
  // 1.
  o->setX(std::numeric_limits<double>::quiet_NaN());
  o->setScaleY(std::numeric_limits<double>::infinity());
  EXPECT_EQ(o->x(), 5);
  EXPECT_EQ(o->scaleY(), 1);
  // Alpha is limited to 0 to 1 instead of being refused: 2 becomes 1 and -1 becomes 0.
  o->setAlpha(2);
  EXPECT_EQ(o->alpha(), 1);
  o->setAlpha(-1);
  EXPECT_EQ(o->alpha(), 0);
  o->setAlpha(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(o->alpha(), 0);
}

}  // namespace
