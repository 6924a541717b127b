/*
 * Checks a picker of two number wheels: how ranges, units, separator and leading zeros turn into
 * row labels, how a default text picks the opening rows, and when a drag raises a change. A picker
 * gets its properties first and builds its wheels at refresh(); selectedItem() then joins the two
 * selected labels. The fixture's clock() makes an hour and minute picker whose handler counts into
 * the shared `changes`, so a test can tell a build from a choice by the user.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "WheelScene.h"
#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/NumberChoser.h"
#include "platform/debug/Trace.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Value;

class NumberChoserTest : public ::testing::Test {
 protected:
  // An hour and minute picker: 0 to 23 and 0 to 59, ":" and leading zeros, 600 wide.
  std::shared_ptr<NumberChoser> clock(std::optional<std::u16string> defaultText) {
    auto p = std::make_shared<NumberChoser>();
    scene.add(p, 0, 0, 600);
    p->firstMaximum = 23;
    p->secondMaximum = 59;
    p->separator = u":";
    p->zeroize = true;
    p->defaultText = std::move(defaultText);
    // The count starts before the first refresh, so a change raised while building would be
    // noticed.
    p->setChange(counter(changes));
    p->refresh();
    return p;
  }

  WheelScene scene;
  int changes = 0;
};

// Each part is read as a number and looked up in its wheel: "8:5" gives 08:05. A part that is
// missing, unreadable or out of range opens its wheel on the first row, and a fraction is dropped,
// so "7.9:x" gives 07:00.
TEST_F(NumberChoserTest, TheDefaultTextOpensTheWheelsOnItsNumbers) {
  struct Case {
    std::optional<std::u16string> defaultText;
    const char* selected;
  };
  for (const Case& c : {Case{u"08:30", "08:30"}, Case{u"8:5", "08:05"}, Case{u"25:70", "00:00"},
                        Case{u"14", "14:00"}, Case{u"7.9:x", "07:00"}, Case{u"", "00:00"},
                        Case{std::nullopt, "00:00"}}) {
    auto p = clock(c.defaultText);
    EXPECT_EQ(p->selectedItem().toUtf8(), c.selected) << utf8(c.defaultText.value_or(u"(none)"));
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(NumberChoserTest, TheWheelsShareTheWidthLessGapAndInsets) {
  auto p = std::make_shared<NumberChoser>();
  scene.add(p, 0, 0, 600);
  EXPECT_EQ(p->height(), 420);
  EXPECT_TRUE(p->selectedItem().isNull());  // before the first refresh
  // The wheels share 600 - 20 - 10 - 30 = 540, so each is 270 wide. The second starts at 10 + 270
  // + 20 = 300, and the height is 420 - 5 - 15 = 400.
  p->gap = 20;
  p->left = 10;
  p->right = 30;
  p->top = 5;
  p->bottom = 15;
  p->firstMaximum = 3;
  p->secondMinimum = 2.7;  // the fraction is dropped: 2, 3, 4
  p->secondMaximum = 4;
  p->firstUnit = u"时";
  p->refresh();
  p->refresh();  // a second refresh rebuilds in place
  ASSERT_EQ(p->numChildren(), 2);
  auto first = p->firstChoser();
  auto second = p->secondChoser();
  EXPECT_EQ(first->x(), 10);
  EXPECT_EQ(first->y(), 5);
  EXPECT_EQ(first->width(), 270);
  EXPECT_EQ(first->height(), 400);
  EXPECT_EQ(second->x(), 300);
  EXPECT_EQ(second->width(), 270);
  EXPECT_EQ(first->itemCount(), 4);
  EXPECT_EQ(second->itemCount(), 3);
  EXPECT_EQ(first->dataProivder->join(u","), u"0时,1时,2时,3时");
  EXPECT_EQ(second->dataProivder->join(u","), u"2,3,4");
  EXPECT_EQ(p->selectedItem().toUtf8(), "0时.2");
}

// At 0月 the separator and the second label are both left out, giving "0岁" instead of "0岁.0月".
// Other zeros stay, as in the clock's "14:00".
TEST_F(NumberChoserTest, ASecondWheelOnZeroMonthsLeavesTheFirstLabelAlone) {
  auto p = std::make_shared<NumberChoser>();
  scene.add(p, 0, 0, 600);
  p->firstMaximum = 5;
  p->firstUnit = u"岁";
  p->secondMaximum = 11;
  p->secondUnit = u"月";
  p->refresh();
  EXPECT_EQ(p->selectedItem().toUtf8(), "0岁");
  p->defaultText = u"3.10";
  p->refresh();
  EXPECT_EQ(p->selectedItem().toUtf8(), "3岁.10月");
}

TEST_F(NumberChoserTest, EachWheelThatSnapsToAnotherRowRaisesChangeOnce) {
  auto p = clock(u"08:30");
  std::u16string seen;
  // This handler replaces the counting one set by clock(); if both ran, the first drag would count
  // twice.
  p->setChange(Value(platform::value::makeFunction([&](const Value& picker, const Value& target) {
    ++changes;
    EXPECT_TRUE(target.isNull());
    seen = picker.as<NumberChoser>()->selectedItem().toString();
  })));
  scene.drag(150, 300, -60, 10);  // hours: one row on
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(utf8(seen), "09:30");
  scene.drag(450, 300, 120, 20);  // minutes: two rows back
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(utf8(seen), "09:28");
  // 12 is less than half a row of 60, so the minutes fall back to 28 and raise nothing.
  scene.drag(450, 300, 12, 4);  // back onto the same row
  EXPECT_EQ(changes, 2);
}

TEST_F(NumberChoserTest, LabelsAndRangesThatCannotBeBuiltStayHarmless) {
  auto p = std::make_shared<NumberChoser>();
  EXPECT_EQ(p->getNumString(7), u"7");
  p->zeroize = true;
  // Zeros are put before one-digit numbers from 0 up; -5 keeps its form.
  EXPECT_EQ(p->getNumString(7), u"07");
  EXPECT_EQ(p->getNumString(10), u"10");
  EXPECT_EQ(p->getNumString(-5), u"-5");
  scene.add(p, 0, 0, 600);
  p->firstMinimum = 5;
  p->firstMaximum = 1;      // no rows
  p->secondMaximum = 1e12;  // cut at the row limit
  // The capture must exist before the refresh, which writes the message about the row limit.
  platform::debug::TraceCapture trace;
  p->refresh();
  EXPECT_TRUE(trace.contains(u"at most 10000 rows"));
  EXPECT_EQ(p->firstChoser()->itemCount(), 0);
  EXPECT_EQ(p->secondChoser()->itemCount(), NumberChoser::kMaxRows);
  // The empty first wheel adds no label, so the separator stands first, followed by the second
  // wheel's first row, "00".
  EXPECT_EQ(p->selectedItem().toUtf8(), ".00");
}

}  // namespace
}  // namespace orvo::framework::component::test
