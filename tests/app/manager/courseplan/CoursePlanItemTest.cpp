/*
 * Checks one lesson row of the course plan inside a real list on a headless stage: what it shows,
 * how its height follows its title, and how it acts in edit mode. Each row draws from a lesson
 * map, so the tests change the map and then call the redraw they are interested in. Rows stand in
 * a VGroup because a change of height has to move the rows below. Taps go through the stage and
 * reach the row's click and change handlers.
 */
#include "teacher/manager/courseplan/CoursePlanItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/component/Image.h"
#include "framework/component/Label.h"
#include "framework/component/VGroup.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

namespace orvo::teacher::manager::courseplan {
namespace {

using framework::component::VGroup;
using framework::system::Theme;
using platform::value::Record;
using platform::value::Value;

// The time is the same for every row, so differences in height come from the title alone.
Value lesson(const char16_t* course, const char16_t* clazz, const char16_t* release) {
  return Value(Record::make({{u"attendAndFinishTime", Value(u"08:30-09:30")},
                             {u"class_title", Value(course)},
                             {u"clazz_name", Value(clazz)},
                             {u"is_release", Value(release)}}));
}

class CoursePlanItemTest : public ::testing::Test {
 protected:
  // The list needs its size and its place on the stage before rows are added, because the tests
  // read positions and tap through the stage.
  void SetUp() override {
    Theme::reset();
    list->setWidth(480);
    list->setHeight(1000);
    list->refresh();
    stage.stage().addChild(list);
  }
  void TearDown() override { stage.stage().removeChild(list.get()); }

  std::shared_ptr<CoursePlanItem> row(const Value& map, bool editable = false) {
    auto r = std::make_shared<CoursePlanItem>();
    r->setData(map);
    // Set before the refresh, which lays the row out with or without room for the check.
    r->editable = editable;
    r->setWidth(480);
    r->refresh();
    list->addChild(r);
    return r;
  }
  void tap(const CoursePlanItem& r) {
    // Aims at the middle of the row and not at the check, so the whole row has to react.
    const auto p = r.localToGlobal({r.width() / 2, r.height() / 2});
    stage.tap(p.x, p.y);
    stage.advance(0);
  }

  platform::headless::HeadlessStage stage{720, 1280};
  std::shared_ptr<VGroup> list = std::make_shared<VGroup>();
};

// Compares a one-line row with one whose title wraps, then changes the first row's map to make it
// grow and shrink again.
TEST_F(CoursePlanItemTest, TheRowShowsTimesBadgeAndTitleAndGrowsWithItsTitle) {
  auto shortRow = row(lesson(u"创意美术", u"美术一班", u"1"));
  EXPECT_EQ(shortRow->timeLabel()->getText(), u"08:30-09:30");
  EXPECT_EQ(shortRow->titleLabel()->getText(), u"创意美术-美术一班");
  EXPECT_EQ(shortRow->badge()->getText(), u"已发布");
  EXPECT_EQ(shortRow->badge()->backgroundColor(), CoursePlanItem::kPublishedColor);
  // The badge starts no further left than the end of the time text, so the two do not overlap.
  EXPECT_GE(shortRow->badge()->x(), shortRow->timeLabel()->x() + shortRow->timeLabel()->width());
  EXPECT_TRUE(shortRow->arrow()->visible());
  // The height is not fixed: it ends one bottom margin below the title, however many lines the
  // title takes.
  EXPECT_DOUBLE_EQ(shortRow->height(), shortRow->titleLabel()->y() +
                                           shortRow->titleLabel()->height() + shortRow->bottom);

  auto longRow = row(lesson(u"少儿创意美术与手工综合提高课程", u"周末上午美术提高一班", u"0"));
  EXPECT_EQ(longRow->badge()->getText(), u"未发布");
  EXPECT_EQ(longRow->badge()->backgroundColor(), CoursePlanItem::kUnpublishedColor);
  EXPECT_GT(longRow->titleLabel()->numLines(), 1);
  EXPECT_GT(longRow->height(), shortRow->height());
  // The title has to wrap within the right margin and not run past it.
  EXPECT_LE(longRow->titleLabel()->x() + longRow->titleLabel()->width(),
            longRow->width() - longRow->right);
  EXPECT_DOUBLE_EQ(longRow->y(), shortRow->height()) << "the list follows the heights";

  // A changed map shows after update; the row grows and shrinks with it.
  shortRow->data().set(u"clazz_name", Value(u"周末上午美术提高一班，家长陪同的亲子体验课"));
  shortRow->data().set(u"attendAndFinishTime", Value(u"10:00-11:30"));
  // Kept from the short title, to show growth now and an exact return to this height further down.
  const double before = shortRow->height();
  shortRow->update();
  EXPECT_EQ(shortRow->timeLabel()->getText(), u"10:00-11:30");
  EXPECT_GT(shortRow->height(), before);
  // The row below moves without a refresh of the list.
  EXPECT_DOUBLE_EQ(longRow->y(), shortRow->height());
  shortRow->data().set(u"clazz_name", Value(u"美术一班"));
  shortRow->update();
  EXPECT_DOUBLE_EQ(shortRow->height(), before);

  shortRow->data().set(u"is_release", Value(u"0"));
  // After a change of is_release alone, updateState() is enough to bring the badge up to date.
  shortRow->updateState();
  EXPECT_EQ(shortRow->badge()->getText(), u"未发布");
}

// Places a plain row and an editable one side by side, with the same handlers on both, so that the
// difference comes from edit mode alone.
TEST_F(CoursePlanItemTest, AnEditableRowMakesRoomForItsCheckAndATapTogglesIt) {
  const double r = Theme::ratio;
  int taps = 0, changes = 0;
  auto plain = row(lesson(u"创意美术", u"美术一班", u"0"));
  auto editable = row(lesson(u"创意美术", u"美术一班", u"0"), true);
  for (const auto& each : {plain, editable}) {
    each->setClick(Value(platform::value::makeFunction([&taps] { ++taps; })));
    each->setChange(Value(platform::value::makeFunction([&changes] { ++changes; })));
  }
  // Where the text starts without a check. In edit mode it moves right by the box and a gap of 20
  // scaled units, for the time and the title alike.
  const double textX = plain->left + 40 * r;
  EXPECT_DOUBLE_EQ(plain->timeLabel()->x(), textX);
  EXPECT_DOUBLE_EQ(editable->timeLabel()->x(), textX + editable->boxSize + 20 * r);
  EXPECT_DOUBLE_EQ(editable->titleLabel()->x(), textX + editable->boxSize + 20 * r);
  EXPECT_FALSE(editable->arrow()->visible());

  tap(*editable);
  EXPECT_TRUE(editable->getValue().toBoolean());
  tap(*editable);
  EXPECT_FALSE(editable->getValue().toBoolean());
  tap(*plain);
  EXPECT_FALSE(plain->getValue().toBoolean());
  // Only the two taps on the editable row change a value; the plain row's tap reaches the click
  // handler but not this one, so 2 changes stand against 3 taps.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(taps, 3) << "the row's own handler runs either way";

  // Out of edit mode again: the arrow is back, the check gone.
  editable->setValue(Value(true));
  editable->editable = false;
  // The flag alone changes nothing on screen; drawSkin() swaps check and arrow and moves the text
  // back.
  editable->drawSkin();
  EXPECT_TRUE(editable->arrow()->visible());
  EXPECT_FALSE(editable->getValue().toBoolean());
  EXPECT_DOUBLE_EQ(editable->timeLabel()->x(), textX);
}

}  // namespace
}  // namespace orvo::teacher::manager::courseplan
