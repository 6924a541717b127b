#include <gtest/gtest.h>

#include <memory>

#include "framework/component/Group.h"
#include "framework/system/Theme.h"

namespace orvo::framework::component::test {
namespace {

using system::Theme;

class GroupTest : public ::testing::Test {
 protected:
  void SetUp() override { Theme::reset(); }
  void TearDown() override { Theme::reset(); }
};

TEST_F(GroupTest, EveryChildTakesTheGroupsSize) {
  Theme::ratio = 2;
  auto g = std::make_shared<Group>();
  auto a = std::make_shared<UIComponent>(), b = std::make_shared<UIComponent>();
  a->sizeChange(10, 10);
  g->addChild(a);
  g->addChild(b);
  // Adding sizes nothing; a refresh or a resize does.
  EXPECT_EQ(a->width(), 10);
  g->sizeChange(720 * Theme::ratio, 900 * Theme::ratio);
  for (const auto& c : {a, b}) {
    EXPECT_EQ(c->width(), 1440);
    EXPECT_EQ(c->height(), 1800);
  }
  // A child's own size change does not lay the group out again.
  a->sizeChange(5, 5);
  EXPECT_EQ(a->width(), 5);
  g->refresh();
  EXPECT_EQ(a->width(), 1440);
  EXPECT_FALSE(g->sizeChange(1440, 1800));
}

TEST_F(GroupTest, AnEmptyGroupLaysOutNothing) {
  Group g;
  EXPECT_TRUE(g.sizeChange(300, 200));
  g.refresh();
  EXPECT_EQ(g.numChildren(), 0);
  EXPECT_EQ(g.width(), 300);
}

}  // namespace
}  // namespace orvo::framework::component::test
