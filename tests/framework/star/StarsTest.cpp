/*
 * Checks a row of five stars that shows a rating and also lets the user choose one. The rating
 * reaches the stars as their percent fields, while the chosen value is kept only in the stars'
 * background colours. A refresh makes new stars and so loses the choice, which is why the tests
 * fetch the stars again through the helper instead of holding on to them.
 */
#include "framework/component/Stars.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StarScene.h"
#include "framework/component/star/Star.h"
#include "platform/debug/Trace.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;

std::shared_ptr<Stars> makeRow(StarScene& scene, double percent) {
  auto row = std::make_shared<Stars>();
  row->setPercent(percent);
  row->moveTo(10, 10);
  row->sizeChange(300, 40);
  scene.root->addChild(row);
  // The stars exist only after a refresh, so the size and the rating come first.
  row->refresh();
  return row;
}

// Keeps one entry per child, so a child that is not a star would appear as a null pointer and not
// vanish from the count.
std::vector<std::shared_ptr<star::Star>> stars(const Stars& row) {
  std::vector<std::shared_ptr<star::Star>> out;
  for (int i = 0; i < row.numChildren(); ++i)
    out.push_back(std::dynamic_pointer_cast<star::Star>(row.getChildAt(i)));
  return out;
}

std::vector<double> shares(const Stars& row) {
  std::vector<double> out;
  for (const auto& s : stars(row)) out.push_back(s->percent);
  return out;
}

TEST(Stars, EachStarShowsItsFifthOfTheRating) {
  StarScene scene;
  struct Case {
    // Star i, counted from 0, gets 5 * percent - 100 * i, capped at 100 but not cut off below 0.
    // For 73 that is 365, 265, 165, 65 and -35, so three stars are full, one is 65 percent filled
    // and the last is empty. NaN gives full stars.
    double percent;
    std::vector<double> shares;
  } cases[] = {{std::nan(""), {100, 100, 100, 100, 100}},
               {0, {0, -100, -200, -300, -400}},
               {50, {100, 100, 50, -50, -150}},
               {100, {100, 100, 100, 100, 100}},
               {73, {100, 100, 100, 65, -35}}};
  for (const Case& c : cases) {
    auto row = makeRow(scene, c.percent);
    EXPECT_EQ(shares(*row), c.shares) << c.percent;
    scene.root->removeChild(row.get());
    row->destory();
  }
}

TEST(Stars, StarsTakeTheRowsStylesAndSquareCellsApartByTheGap) {
  StarScene scene;
  auto row = std::make_shared<Stars>();
  EXPECT_EQ(row->height(), 30);
  EXPECT_EQ(row->gap(), 15);
  row->setBackgroundColor(0xF8CA3E);
  row->setBorderColor(0xF8CA3E);
  row->setStarBorder(false);
  scene.root->addChild(row);
  // The first refresh creates the stars; the second must replace them and not add five more.
  row->refresh();
  row->refresh();
  const auto all = stars(*row);
  ASSERT_EQ(all.size(), 5u) << "a second refresh still shows five";
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i]->backgroundColor(), 0xF8CA3Eu);
    EXPECT_EQ(all[i]->borderColor(), 0xF8CA3Eu);
    EXPECT_FALSE(all[i]->border());
    EXPECT_EQ(all[i]->width(), 30);
    EXPECT_EQ(all[i]->height(), 30);
    // A cell is as wide as the row is high, 30, and the gap adds 15, so the stars start at 0, 45,
    // 90, 135 and 180.
    EXPECT_EQ(all[i]->x(), i * 45.0);
  }
  EXPECT_TRUE(component::test::near(scene.rgb(15, 15), 0xF8CA3E)) << "a full first star";
}

TEST(Stars, SetValueColoursTheFirstStarsAndGetValueFindsTheLastColoured) {
  StarScene scene;
  auto row = makeRow(scene, 100);
  row->setSelectColor(0xFF8800);
  EXPECT_EQ(row->getValue().toInt32(), 0);
  // Empty, non-numeric, zero and negative values colour no star, so the value read back stays 0.
  for (Value nothing : {Value::null(), Value(u""), Value(0), Value(u"abc"), Value(-2)}) {
    row->setValue(nothing);
    EXPECT_EQ(row->getValue().toInt32(), 0) << nothing.toUtf8();
  }
  row->setValue(Value(3));
  EXPECT_EQ(row->getValue().toInt32(), 3);
  EXPECT_EQ(stars(*row)[2]->backgroundColor(), 0xFF8800u);
  row->setValue(Value(u"4"));
  // Setting a lower value colours the first two stars again but resets none, and the last coloured
  // star still decides the value.
  row->setValue(Value(2));
  EXPECT_EQ(row->getValue().toInt32(), 4) << "later stars keep their colour";
  // Values beyond the row colour all five stars, so 5 is read back.
  row->setValue(Value(99));
  EXPECT_EQ(row->getValue().toInt32(), 5);
  row->refresh();
  EXPECT_EQ(row->getValue().toInt32(), 0) << "new stars forget the colours";
}

TEST(Stars, ValidationFailsWithAnAlertWhileNoStarIsChosen) {
  StarScene scene;
  auto row = makeRow(scene, 100);
  row->setValidateTip(u"请评分");
  {
    // This capture ends with its block, so the message of the failed check cannot reach the second
    // capture, which must not contain it.
    platform::debug::TraceCapture trace;
    EXPECT_FALSE(row->validate(false));
    EXPECT_TRUE(trace.contains(u"请评分"));
  }
  // One coloured star is enough for the row to count as answered.
  row->setValue(Value(1));
  platform::debug::TraceCapture trace;
  EXPECT_TRUE(row->validate());
  EXPECT_FALSE(trace.contains(u"请评分"));
}

TEST(Stars, ATapOnAStarRunsItemClickWithThatStar) {
  StarScene scene;
  auto row = std::make_shared<Stars>();
  std::shared_ptr<star::Star> tapped;
  row->setItemClick(makeFunction([&tapped](Value star) { tapped = star.as<star::Star>(); }));
  row->moveTo(10, 10);
  scene.root->addChild(row);
  row->refresh();
  // The row's origin at 10, plus 45 to the second star, plus 15 to its middle. The row keeps its
  // default height of 30.
  scene.stage.tap(10 + 45 + 15, 10 + 15);
  EXPECT_EQ(tapped, stars(*row)[1]);
}

}  // namespace
}  // namespace orvo::framework::component::test
