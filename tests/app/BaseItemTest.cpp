/*
 * Tests the check mark of a list row: when taps toggle it, how values map to it, where it sits and
 * how the row is drawn. Most tests share a fixture with a single row and a counter fed by its
 * change callback, so they can tell a change by tap from a silent one. `editable` and the padding
 * are plain fields, so the tests call drawSkin() or refresh() after setting them. The last test
 * builds three rows of its own to compare the states side by side.
 */
#include "teacher/BaseItem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/component/Image.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher {
namespace {

using framework::system::Theme;
using platform::value::Value;

// A 720 by 100 row on a white stage at (0, 100), its changes counted.
class BaseItemRow : public ::testing::Test {
 protected:
  BaseItemRow() {
    Theme::reset();
    row = std::make_shared<BaseItem>();
    row->setWidth(720);
    row->setHeight(100);
    row->setBackgroundColor(0xFFFFFF);
    row->moveTo(0, 100);
    row->setChange(Value(platform::value::makeFunction([this] { ++changes; })));
    row->refresh();
    stage.stage().addChild(row);
  }
  ~BaseItemRow() override { stage.stage().removeChild(row.get()); }

  void tapRow() {
    // The middle of the row, which covers y from 100 to 200 on the stage.
    stage.tap(360, 150);
    stage.advance(0);
  }
  uint32_t rgb(int x, int y) { return stage.getPixel(x, y) & 0xFFFFFF; }

  platform::headless::HeadlessStage stage{720, 400};
  std::shared_ptr<BaseItem> row;
  // Incremented through the captured `this`, so the callback is valid only while the fixture
  // lives.
  int changes = 0;
};

TEST_F(BaseItemRow, TapsToggleTheMarkOnlyInEditMode) {
  // Outside edit mode a tap changes neither the value nor the counter.
  tapRow();
  EXPECT_FALSE(row->getValue().toBoolean());
  EXPECT_EQ(changes, 0);

  row->editable = true;
  row->drawSkin();
  tapRow();
  EXPECT_TRUE(row->getValue().toBoolean());
  EXPECT_TRUE(row->checkIcon()->visible());
  EXPECT_EQ(changes, 1);
  tapRow();
  EXPECT_FALSE(row->getValue().toBoolean());
  EXPECT_EQ(changes, 2);

  // Leaving edit mode clears the mark; taps do nothing again.
  tapRow();
  // The third counted tap has just set the mark. The final count of 3 shows that clearing it by
  // leaving edit mode, and the tap after that, report no change.
  row->editable = false;
  row->drawSkin();
  EXPECT_FALSE(row->getValue().toBoolean());
  tapRow();
  EXPECT_FALSE(row->getValue().toBoolean());
  EXPECT_EQ(changes, 3);
}

TEST_F(BaseItemRow, SetValueShowsTheMarkByTruthWithoutAChange) {
  row->editable = true;
  row->drawSkin();
  // Pairs of true and false values for each kind: zero, the empty string and null hide the mark,
  // while an empty record still counts as true.
  const struct {
    Value v;
    bool shown;
  } cases[] = {
      {Value(true), true},    {Value(false), false},
      {Value(2), true},       {Value(0), false},
      {Value(u"x"), true},    {Value(u""), false},
      {Value::null(), false}, {Value(platform::value::Record::make()), true},
  };
  for (const auto& c : cases) {
    row->setValue(c.v);
    EXPECT_EQ(row->getValue().toBoolean(), c.shown) << c.v.toUtf8();
  }
  // Eight setValue() calls and no callback: only taps are reported.
  EXPECT_EQ(changes, 0);
  // A refresh clears the mark.
  row->setValue(Value(true));
  row->refresh();
  EXPECT_FALSE(row->getValue().toBoolean());
}

TEST_F(BaseItemRow, TheMarkSitsAtTheLeftMarginCentredOnTheHeight) {
  EXPECT_DOUBLE_EQ(row->checkIcon()->x(), 20);
  EXPECT_DOUBLE_EQ(row->checkIcon()->y(), 35);
  EXPECT_DOUBLE_EQ(row->checkIcon()->width(), 33);
  row->left = 40;
  // The row grows by 40 and the mark moves down by half of that, from 35 to 55, which is what
  // centring requires.
  row->setHeight(140);
  row->refresh();
  EXPECT_DOUBLE_EQ(row->checkIcon()->x(), 40);
  EXPECT_DOUBLE_EQ(row->checkIcon()->y(), 55);
}

TEST_F(BaseItemRow, TheRingShowsInEditModeAndTheBottomLineFollowsThePadding) {
  // The ring's leftmost point: x = left, at half the height.
  EXPECT_EQ(rgb(20, 150), 0xFFFFFFu);
  row->editable = true;
  row->drawSkin();
  EXPECT_EQ(rgb(20, 150), BaseItem::kLineColor);

  // The line along the bottom: full width, or between the margins.
  EXPECT_EQ(rgb(5, 199), BaseItem::kLineColor);
  EXPECT_EQ(rgb(715, 199), BaseItem::kLineColor);
  row->needRemovePadding = true;
  // With margins of 40 the line runs from 40 to 680, so the samples at 30 and 690 lie just outside
  // it and those at 45 and 675 just inside.
  row->left = row->right = 40;
  row->drawSkin();
  EXPECT_EQ(rgb(30, 199), 0xFFFFFFu);
  EXPECT_EQ(rgb(45, 199), BaseItem::kLineColor);
  EXPECT_EQ(rgb(675, 199), BaseItem::kLineColor);
  EXPECT_EQ(rgb(690, 199), 0xFFFFFFu);
}

TEST(BaseItem, APictureOfRowsInAndOutOfEditMode) {
  Theme::reset();
  platform::headless::HeadlessStage stage(720, 400);
  std::vector<std::shared_ptr<BaseItem>> rows;
  // Row 0 is out of edit mode, row 1 is in edit mode and checked, and row 2 is in edit mode,
  // unchecked, with the padding flag set.
  for (int i = 0; i < 3; ++i) {
    auto row = std::make_shared<BaseItem>();
    row->setWidth(720);
    row->setHeight(120);
    row->setBackgroundColor(0xFFFFFF);
    row->moveTo(0, 120.0 * i);
    row->needRemovePadding = i == 2;
    row->refresh();
    row->editable = i > 0;
    row->drawSkin();
    // Set last, since both a refresh and drawing the row outside edit mode clear the mark.
    if (i == 1) row->setValue(Value(true));
    stage.stage().addChild(row);
    rows.push_back(row);
  }
  stage.advance(0);
  // The checked row shows the mark's disc where the others show white or the ring's inside.
  EXPECT_EQ(stage.getPixel(36, 60) & 0xFFFFFF, 0xFFFFFFu);
  // The rows are 120 high, so y = 60, 180 and 300 are their middles, and x = 36 falls within the
  // mark, which spans 20 to 53.
  EXPECT_NE(stage.getPixel(36, 180) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(stage.getPixel(36, 300) & 0xFFFFFF, 0xFFFFFFu);
  if (const char* keep = std::getenv("TAVELO_KEEP_SHOTS"))
    stage.writePng(std::string(keep) + "/list-rows.png");
  for (auto& row : rows) stage.stage().removeChild(row.get());
}

}  // namespace
}  // namespace orvo::teacher
