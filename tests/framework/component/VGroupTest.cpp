/*
 * Builds VGroup containers from plain UIComponent children of known size and checks where the
 * children end up. Each child's y is the sum of the heights and gaps before it, so most
 * expectations are running sums read back through ys(). Adding, removing, reindexing or resizing a
 * child places the affected children at once, whereas a changed gap waits for layout(). Other
 * tests cover the scroll range, teardown, and access to properties by name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/VGroup.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/Theme.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

namespace orvo::framework::component::test {
namespace {

// The property each descriptor of a list edits, in order.
std::vector<std::u16string> fields(const std::shared_ptr<ArrayList>& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list->length(); ++i)
    out.push_back(list->getItemAt(i).get(u"args").get(u"valueField").toString());
  return out;
}

using platform::value::Record;
using platform::value::Value;

std::shared_ptr<UIComponent> child(double w, double h) {
  auto c = std::make_shared<UIComponent>();
  c->sizeChange(w, h);
  return c;
}

// The cast is to a reference, so a child that is not a UIComponent throws std::bad_cast instead of
// giving a null pointer.
UIComponent& at(const Container& c, int index) {
  return dynamic_cast<UIComponent&>(*c.getChildAt(index));
}

std::vector<double> ys(const Container& c) {
  std::vector<double> out;
  for (int i = 0; i < c.numChildren(); ++i) out.push_back(at(c, i).y());
  return out;
}

class VGroupTest : public ::testing::Test {
 protected:
  // The reset is a static call on state that outlives a single test, so it runs before each one to
  // keep an earlier test's settings out.
  void SetUp() override { system::Theme::reset(); }
  // A group of the given heights, 100 wide each, gap 10.
  std::shared_ptr<VGroup> stack(const std::vector<double>& heights) {
    // The gap is set before the first child goes in, so the children are already spaced when
    // added: heights of 50, 50, 50 give y values of 0, 60, 120.
    auto g = std::make_shared<VGroup>();
    g->setGap(10);
    for (double h : heights) g->addChild(child(100, h));
    return g;
  }
};

TEST_F(VGroupTest, StacksChildrenWithTheGapAndAlignsEachOne) {
  // Centre gives (360 - 100) / 2 = 130 and right gives 360 - 100 = 260. With "none" a child keeps
  // the x it had, and an unknown word such as "middle" acts like left.
  struct Case {
    std::u16string align;
    double x;
  };
  // The display area is 400 - 10 - 30 = 360 wide; children are 100 wide.
  for (const Case& k : {Case{u"left", 0}, Case{u"center", 130}, Case{u"right", 260},
                        Case{u"none", 77}, Case{u"middle", 0}}) {
    auto g = std::make_shared<VGroup>();
    g->setLeft(10);
    g->setRight(30);
    g->setGap(12);
    g->setHorizontalAlign(k.align);
    for (double h : {50, 70, 30}) {
      auto c = child(100, h);
      // A starting x that no alignment would produce shows whether the layout wrote to it.
      c->setX(77);
      g->addChild(c);
    }
    g->refresh();
    // With a gap of 12 the second child starts at 50 + 12 = 62 and the third at 62 + 70 + 12 =
    // 144. The extent ends at 144 + 30 = 174, with no gap after the last child.
    EXPECT_EQ(ys(*g), (std::vector<double>{0, 62, 144})) << platform::value::toUtf8(k.align);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(*g, i).x(), k.x) << platform::value::toUtf8(k.align);
    EXPECT_EQ(g->realHeight(), 174);
  }
  VGroup unset;
  EXPECT_EQ(unset.horizontalAlign(), u"left");
  EXPECT_EQ(unset.gap(), 0);
}

// Centring a 500 wide child in 400 would give -50, which is raised to 0, while the 10 wide one
// lands at (400 - 10) / 2 = 195. The lower bound holds for "none" as well, where -50 also becomes
// 0.
TEST_F(VGroupTest, NoChildIsPlacedLeftOfTheArea) {
  auto g = std::make_shared<VGroup>();
  g->setHorizontalAlign(u"center");
  g->addChild(child(500, 20));
  g->addChild(child(10, 20));
  EXPECT_EQ(at(*g, 0).x(), 0);
  EXPECT_EQ(at(*g, 1).x(), 195);
  g->setHorizontalAlign(u"none");
  at(*g, 1).setX(-50);
  g->layout();
  EXPECT_EQ(at(*g, 1).x(), 0);
}

TEST_F(VGroupTest, TheGapIsAWholeNumberAndMayOverlap) {
  auto g = stack({50, 50});
  // Fractions are cut towards zero, not rounded down: 12.7 becomes 12 and -3.9 becomes -3.
  g->setGap(12.7);
  EXPECT_EQ(g->gap(), 12);
  g->setProperty(u"gap", Value(-3.9));
  EXPECT_EQ(g->gap(), -3);
  EXPECT_FALSE(g->isDefault(u"gap"));
  // Changing the gap moves nothing until the next layout.
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 60}));
  g->layout();
  // 50 - 3 = 47, so a negative gap lets the second child overlap the first.
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 47}));
  g->setDefault(u"gap");
  EXPECT_TRUE(g->isDefault(u"gap"));
  EXPECT_EQ(g->getProperty(u"gap").toInt32(), 0);
}

TEST_F(VGroupTest, RemovingTheFirstChildMovesTheOthersUpAndShrinksTheExtent) {
  auto g = stack({200, 150, 150});  // 200 + 10 + 150 + 10 + 150 = 520 in 400
  g->setVerticalScrollEnabled(true);
  // 520 of content in 400 leaves 120 to scroll, so this is the far end of the range.
  g->positionChange(0, 120);
  ASSERT_EQ(g->verticalScrollPosition(), 120);
  g->removeChildAt(0);
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 160}));
  EXPECT_EQ(g->realHeight(), 310);
  // What remains is 150 + 10 + 150 = 310, which fits into 400. The range drops to 0 and the old
  // position of 120 must be pulled back with it.
  EXPECT_EQ(g->verticalMaxScrollPosition(), 0);
  EXPECT_EQ(g->verticalScrollPosition(), 0);
  g->removeChild(g->getChildAt(1).get());
  EXPECT_EQ(ys(*g), (std::vector<double>{0}));
  g->removeChildren();
  EXPECT_EQ(g->numChildren(), 0);
  EXPECT_EQ(g->realHeight(), 0);
}

TEST_F(VGroupTest, InsertingAndMovingPlaceOnlyTheChildrenWhoseIndexChanged) {
  auto g = stack({10, 20, 30, 40, 50});
  // A mark on the last child shows whether it was placed again.
  at(*g, 4).setY(999);
  auto moved = g->getChildAt(3);
  // The child of height 40 goes from index 3 to 1, so indexes 1 to 3 are placed again and index 4
  // keeps its mark of 999.
  g->setChildIndex(moved.get(), 1);  // heights now 10, 40, 20, 30 | 50
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 20, 70, 100, 999}));
  // Moving a child to the index it already has changes no position.
  g->setChildIndex(moved.get(), 1);
  EXPECT_EQ(at(*g, 4).y(), 999);
  g->swapChildrenAt(2, 3);  // 10, 40, 30, 20 | 50
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 20, 70, 110, 999}));
  // swapChildren swaps in the content layer without placing.
  g->swapChildren(g->getChildAt(0).get(), g->getChildAt(1).get());
  EXPECT_EQ(ys(*g), (std::vector<double>{20, 0, 70, 110, 999}));
  // An insertion at the front shifts all indexes, so the last child is placed as well and loses
  // its mark. The heights are now 5, 40, 10, 30, 20, 50.
  g->addChildAt(child(100, 5), 0);
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 15, 65, 85, 125, 155}));
  // A child added again moves to the end and the others close up.
  g->addChild(g->getChildAt(0));
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 50, 70, 110, 140, 200}));
}

TEST_F(VGroupTest, AChildThatGrowsPushesTheLaterChildrenDown) {
  auto g = stack({50, 50, 50});
  // A child's size change reaches the group without a call to layout(): the second child moves to
  // 120 + 10 = 130 and the third to 130 + 50 + 10 = 190.
  at(*g, 0).sizeChange(100, 120);
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 130, 190}));
  EXPECT_EQ(g->realHeight(), 240);
  at(*g, 0).setVisible(false);
  g->layout();
  EXPECT_EQ(ys(*g), (std::vector<double>{0, 130, 190})) << "invisible children keep their place";
}

TEST_F(VGroupTest, TornDownItPlacesNothing) {
  auto g = stack({50, 50, 50});
  // The shared pointer keeps the child alive after the group lets go of it. Its y must still be
  // 120; placing the children again after each removal would have moved it up.
  auto last = g->getChildAt(2);
  g->destory();
  EXPECT_EQ(g->numChildren(), 0);
  EXPECT_EQ(last->y(), 120);
}

TEST_F(VGroupTest, PropertiesByNameAndTheClass) {
  auto g = reflect::Reflect::reflect(Value(u"VGroup")).as<VGroup>();
  ASSERT_TRUE(g);
  // The record's keys are property names, and values set this way are converted as in the setters,
  // so 15.9 arrives as 15.
  g->setArgs(
      Value(Record::make({{u"gap", 15.9}, {u"horizontalAlign", Value(u"right")}, {u"top", 5}})));
  EXPECT_EQ(g->gap(), 15);
  EXPECT_EQ(g->horizontalAlign(), u"right");
  EXPECT_EQ(g->top(), 5);
  EXPECT_TRUE(
      platform::value::ClassRegistry::global().isA(VGroup::kClassPath, Container::kClassPath));
  g->setDefault(u"horizontalAlign");
  EXPECT_EQ(g->horizontalAlign(), u"left");
}

TEST_F(VGroupTest, DescribesTheContainersPropertiesAndItsOwnLayout) {
  const auto own = fields(VGroup().propertyList());
  const auto base = fields(Container().propertyList());
  // The size is settled first because std::equal below reads as many entries from own as base
  // holds. The inherited properties keep their order, and the two new ones follow them.
  ASSERT_EQ(own.size(), base.size() + 2);
  EXPECT_TRUE(std::equal(base.begin(), base.end(), own.begin()));
  EXPECT_EQ(std::vector<std::u16string>(own.begin() + base.size(), own.end()),
            (std::vector<std::u16string>{u"horizontalAlign", u"gap"}));
}

}  // namespace
}  // namespace orvo::framework::component::test
