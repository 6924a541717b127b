/*
 * Checks how a row places its children: left to right with a gap, aligned vertically within the
 * height left by the top and bottom padding. Helpers build sized children and read positions back.
 * Placement happens on refresh and also whenever children are added, removed, swapped or resized,
 * and the scroll range follows. The last test checks the property descriptors that the row adds to
 * its container's list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/HGroup.h"
#include "framework/system/Theme.h"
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

std::shared_ptr<UIComponent> child(double w, double h) {
  auto c = std::make_shared<UIComponent>();
  c->sizeChange(w, h);
  return c;
}

// The cast to a reference throws std::bad_cast if the child is not a UIComponent.
UIComponent& at(const Container& c, int index) {
  return dynamic_cast<UIComponent&>(*c.getChildAt(index));
}

std::vector<double> xs(const Container& c) {
  std::vector<double> out;
  for (int i = 0; i < c.numChildren(); ++i) out.push_back(at(c, i).x());
  return out;
}

class HGroupTest : public ::testing::Test {
 protected:
  // Theme's settings are static and outlive a test, so each test starts by resetting them.
  void SetUp() override { system::Theme::reset(); }
};

TEST_F(HGroupTest, PlacesChildrenLeftToRightAndAlignsThemVertically) {
  // Centre gives (300 - 50) / 2 = 125 and (300 - 100) / 2 = 100; the 500 high child would get -100
  // and is held at 0. Bottom gives 250, 200 and again 0.
  struct Case {
    std::u16string align;
    std::vector<double> ys;  // children 50, 100 and 500 high
  };
  // The display area is 400 - 20 - 80 = 300 high.
  for (const Case& k :
       {Case{u"top", {0, 0, 0}}, Case{u"center", {125, 100, 0}}, Case{u"bottom", {250, 200, 0}},
        Case{u"none", {33, 33, 33}}, Case{u"baseline", {0, 0, 0}}}) {
    auto g = std::make_shared<HGroup>();
    g->setTop(20);
    g->setBottom(80);
    g->setGap(7.5);
    g->setVerticalAlign(k.align);
    for (double h : {50, 100, 500}) {
      auto c = child(40, h);
      // A starting y of 33 shows which alignments write y at all: "none" keeps it, while an
      // unknown name acts like "top".
      c->setY(33);
      g->addChild(c);
    }
    g->refresh();
    const std::string name = platform::value::toUtf8(k.align);
    // The fraction is lost at each child: 40 + 7.5 gives 47, then 47 + 47.5 gives 94. Adding up
    // exact values would give 95.
    EXPECT_EQ(xs(*g), (std::vector<double>{0, 47, 94})) << name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(at(*g, i).y(), k.ys[i]) << name << " child " << i;
    EXPECT_EQ(g->realWidth(), 134);
  }
  HGroup unset;
  EXPECT_EQ(unset.verticalAlign(), u"top");
}

TEST_F(HGroupTest, ChangesOfTheRowPlaceTheChildrenAfterThem) {
  auto g = std::make_shared<HGroup>();
  g->setGap(10);
  g->setHorizontalScrollEnabled(true);
  for (double w : {100, 200, 300}) g->addChild(child(w, 50));
  EXPECT_EQ(xs(*g), (std::vector<double>{0, 110, 320}));
  // The row ends at 320 + 300 = 620, less the group's width of 400.
  EXPECT_EQ(g->horizontalMaxScrollPosition(), 220);
  // A child that grows pushes the later ones right.
  at(*g, 0).sizeChange(150, 50);
  EXPECT_EQ(xs(*g), (std::vector<double>{0, 160, 370}));
  g->removeChildAt(1);
  EXPECT_EQ(xs(*g), (std::vector<double>{0, 160}));
  EXPECT_EQ(g->horizontalMaxScrollPosition(), 60);
  g->addChildAt(child(20, 50), 1);
  EXPECT_EQ(xs(*g), (std::vector<double>{0, 160, 190}));
  // Widths are now 300, 20 and 150, so the starts are 0, 310 and 310 + 20 + 10 = 340.
  g->swapChildrenAt(0, 2);
  EXPECT_EQ(xs(*g), (std::vector<double>{0, 310, 340}));
}

TEST_F(HGroupTest, DescribesTheContainersPropertiesAndItsOwnLayout) {
  const auto own = fields(HGroup().propertyList());
  const auto base = fields(Container().propertyList());
  // Must hold before the iterators below step past the base entries, hence an assertion that ends
  // the test.
  ASSERT_EQ(own.size(), base.size() + 2);
  EXPECT_TRUE(std::equal(base.begin(), base.end(), own.begin()));
  EXPECT_EQ(std::vector<std::u16string>(own.begin() + base.size(), own.end()),
            (std::vector<std::u16string>{u"verticalAlign", u"gap"}));
}

}  // namespace
}  // namespace orvo::framework::component::test
