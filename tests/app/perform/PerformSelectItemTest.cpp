/*
 * Lays option tiles out on a panel of given width, then taps and sets them on a headless stage to
 * see how the choice and the colours follow. `options` makes the records and `tiles` turns them
 * into a refreshed item, so a test starts from a finished layout. The first test reads positions
 * alone and needs no stage; the second puts the item on the fixture's stage, because taps go
 * through it.
 */
#include "teacher/perform/PerformSelectItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher::perform {
namespace {

using framework::ArrayList;
using framework::component::Label;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// Ids count up from `firstId`: three labels with the default get 1, 2 and 3, one more than their
// tile's index.
std::shared_ptr<ArrayList> options(const std::vector<std::u16string>& labels, int firstId = 1) {
  auto list = ArrayList::make();
  int id = firstId;
  for (const auto& l : labels)
    list->addItem(Value(Record::make({{u"label", Value(l)}, {u"value", Value(id++)}})));
  return list;
}

// Width and options are set before `refresh`, which builds the tiles from both.
std::shared_ptr<PerformSelectItem> tiles(std::shared_ptr<ArrayList> list, double width) {
  auto item = std::make_shared<PerformSelectItem>();
  item->setWidth(width);
  item->dataProvider = std::move(list);
  item->refresh();
  return item;
}

// Each tile's place as "x,y".
std::vector<std::string> places(const PerformSelectItem& item) {
  std::vector<std::string> out;
  for (const auto& t : item.tiles())
    out.push_back(std::to_string(static_cast<int>(t->x())) + "," +
                  std::to_string(static_cast<int>(t->y())));
  return out;
}

class PerformSelectItemTest : public ::testing::Test {
 protected:
  // The theme is static state, so a test starts from its defaults whatever ran before.
  void SetUp() override { Theme::reset(); }
  platform::headless::HeadlessStage stage{720, 1280};
};

TEST_F(PerformSelectItemTest, TilesFillRowsLeftToRightAndALongTextWidensItsOwnTile) {
  // Six options of 150 on a panel of 575 stand in two rows of three.
  auto six = tiles(options({u"一", u"二", u"三", u"四", u"五", u"六"}), 575);
  // Three tiles with gaps of 20 end at 490; a fourth would end at 660, past 575. The second row
  // starts at 70 and is 50 high, which gives the height of 120.
  EXPECT_EQ(places(*six),
            (std::vector<std::string>{"0,0", "170,0", "340,0", "0,70", "170,70", "340,70"}));
  EXPECT_DOUBLE_EQ(six->height(), 120);

  auto wide = tiles(options({u"短", u"一个很长的选项文字", u"短二", u"短三"}), 720);
  const auto& t = wide->tiles();
  ASSERT_EQ(t.size(), 4u);
  // Four tiles of 150 would end at 660 and fit in 720, so it is the widened second tile that
  // pushes the last one down.
  EXPECT_GT(t[1]->width(), 150);
  EXPECT_DOUBLE_EQ(t[0]->width(), 150);
  EXPECT_DOUBLE_EQ(t[2]->x(), t[1]->x() + t[1]->width() + 20) << "the next tile moves right";
  EXPECT_DOUBLE_EQ(t[3]->x(), 0) << "and the one after it to the next row";
  EXPECT_DOUBLE_EQ(t[3]->y(), 70);

  // Without options nothing is built and the height stays.
  auto none = std::make_shared<PerformSelectItem>();
  none->setWidth(575);
  none->setHeight(33);
  none->dataProvider = ArrayList::make();
  none->refresh();
  EXPECT_TRUE(none->tiles().empty());
  EXPECT_DOUBLE_EQ(none->height(), 33);
}

TEST_F(PerformSelectItemTest, ATapChoosesAndOnlyClearingEmptiesTheScale) {
  auto item = tiles(options({u"被动", u"一般", u"主动"}), 575);
  stage.stage().addChild(item);
  EXPECT_TRUE(item->getValue().isNull());
  int changes = 0;
  item->setChange(Value(platform::value::makeFunction([&changes] { ++changes; })));

  const auto& t = item->tiles();
  // The item is a direct child of the stage at its origin, so a tile's own place serves as a stage
  // position.
  stage.tap(t[2]->x() + 10, t[2]->y() + 10);
  stage.advance(0);
  EXPECT_EQ(item->getValue().toNumber(), 3);
  EXPECT_EQ(changes, 1);
  auto chosen = std::dynamic_pointer_cast<Label>(t[2]);
  auto other = std::dynamic_pointer_cast<Label>(t[0]);
  EXPECT_EQ(chosen->backgroundColor(), Theme::systemColor);
  EXPECT_EQ(chosen->fontColor(), 0xFFFFFFu);
  EXPECT_EQ(other->backgroundColor(), 0xFFFFFFu);
  EXPECT_EQ(other->fontColor(), 0x999999u);

  stage.tap(t[2]->x() + 10, t[2]->y() + 10);  // again: still chosen
  stage.advance(0);
  EXPECT_EQ(item->getValue().toNumber(), 3);

  // `setValue` takes the whole option record, while `getValue` answers the record's `value` field,
  // here 1.
  item->setValue(item->dataProvider->getItemAt(0));
  EXPECT_EQ(item->getValue().toNumber(), 1);
  EXPECT_EQ(other->backgroundColor(), Theme::systemColor);
  item->setValue(Value::null());
  EXPECT_TRUE(item->getValue().isNull());
  EXPECT_EQ(chosen->backgroundColor(), 0xFFFFFFu);
}

}  // namespace
}  // namespace orvo::teacher::perform
