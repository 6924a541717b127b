/*
 * Checks how a tile looks and behaves when it is selected, pressed, tapped or given a badge. Each
 * test starts from a fresh scene with one refreshed tile, changes it through setters or simulated
 * pointer input, and then reads stage pixels or component state. Pointer positions are stage
 * coordinates, while at() takes tile coordinates, so the two differ by the tile's offset of 10.
 * Handlers write to local logs and counters, which show both whether they ran and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IconScene.h"
#include "framework/icon/Icon.h"
#include "framework/icon/IconLabel2.h"
#include "platform/display/Shape.h"
#include "platform/text/TextField.h"
#include "platform/value/Function.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon::test {
namespace {

using platform::value::makeFunction;
using platform::value::Value;

constexpr uint32_t kBackground = 0xEEEEEE;
constexpr uint32_t kSelected = 0xFFCC00;
constexpr uint32_t kFrame = 0x392969;  // the selected frame while unset

// Stage pixels carry alpha in the top byte: 0xEEEEEE becomes 0xFFEEEEEE, which can be compared
// with at().
uint32_t opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// A 120 by 120 tile at (10, 10) with an opaque background and a selected fill colour.
class IconSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    tile = scene.add(10, 10);
    tile->setBackgroundColor(kBackground);
    tile->setBackgroundAlpha(1);
    tile->setSelectedColor(kSelected);
    // add() has already refreshed the tile with its defaults, so the colours set since then need
    // another refresh.
    tile->refresh();
  }
  // A pixel of the tile, in its own coordinates.
  uint32_t at(int x, int y) { return scene.pixel(10 + x, 10 + y); }

  // Declared before `tile`, so the fixture drops its own reference to the tile before the scene is
  // taken down.
  IconScene scene;
  std::shared_ptr<Icon> tile;
};

TEST_F(IconSelection, SelectingRedrawsInTheSelectedColoursAndRunsBothHandlersOnce) {
  std::vector<std::string> log;
  // Expects the tile itself and a null second argument. Any other argument leaves a question mark
  // in the log, which fails the comparison at the end.
  tile->setBeginSelectedChange(Value(makeFunction([&](Value t, Value extra) {
    log.push_back("begin " + std::string(t.as<Icon>() == tile ? "tile" : "?") +
                  (extra.isNull() ? " null" : " ?"));
  })));
  tile->setSelectedChange(Value(makeFunction([&](Value t) {
    // Reads the state from the tile, so the log proves that selected() already has its new value
    // when this handler runs.
    log.push_back(std::string("current ") + (t.as<Icon>()->selected() ? "on" : "off"));
  })));
  tile->setSelectedFontColor(0xFF0000);

  // Two probes are used throughout: (60, 40) lies in the fill and (1, 60) on the left frame.
  EXPECT_EQ(at(60, 40), opaque(kBackground));
  tile->setSelected(true);
  EXPECT_EQ(at(60, 40), opaque(kSelected));
  EXPECT_EQ(at(1, 60), opaque(kFrame));
  EXPECT_EQ(tile->textField()->defaultTextFormat().color, 0xFF0000u);
  tile->setSelected(true);  // no change, no handlers
  tile->setSelected(false);
  EXPECT_EQ(at(60, 40), opaque(kBackground));
  EXPECT_EQ(at(1, 60), opaque(kBackground));  // the unselected frame follows the background
  EXPECT_EQ(tile->textField()->defaultTextFormat().color, tile->Text::fontColor());
  EXPECT_EQ(log, (std::vector<std::string>{"begin tile null", "current on", "begin tile null",
                                           "current off"}));
}

TEST_F(IconSelection, AMarkupCaptionTakesTheSelectedColourAndKeepsItsOwnFormats) {
  tile->setIsHtmlText(true);
  tile->setValue(Value(u"<b>作</b>业"));
  tile->setSelectedFontColor(0xFF0000);
  tile->refresh();
  tile->setSelected(true);
  // The same reference is read before and after deselecting, so the tile has to keep its text
  // field object.
  const auto& f = *tile->textField();
  // The ranges are half open: 0 to 1 is the bold first character and 1 to 2 the plain second one.
  // Both must take the colour while only the first stays bold.
  EXPECT_EQ(f.getTextFormat(0, 1).color, 0xFF0000u);
  EXPECT_EQ(f.getTextFormat(1, 2).color, 0xFF0000u);
  EXPECT_EQ(f.getTextFormat(0, 1).bold, true);
  EXPECT_EQ(f.getTextFormat(1, 2).bold, false);
  tile->setSelected(false);
  EXPECT_EQ(f.getTextFormat(0, 1).color, tile->Text::fontColor());
}

TEST_F(IconSelection, TheCheckMarkShowsOnlyWhileSelectedWithNeedCheck) {
  tile->setNeedCheck(true);
  tile->refresh();
  // No mark exists until the first selection, even with needCheck set and the tile refreshed.
  EXPECT_EQ(tile->checkIcon(), nullptr);

  tile->setSelected(true);
  ASSERT_NE(tile->checkIcon(), nullptr);
  EXPECT_TRUE(tile->checkIcon()->visible());
  EXPECT_EQ(tile->checkIcon()->x(), 85);         // width - 35
  EXPECT_EQ(at(85 + 30, 3), opaque(kFrame));     // the upper right half of the square
  EXPECT_EQ(at(85 + 3, 30), opaque(kSelected));  // the lower left half is the tile's
  EXPECT_EQ(at(85 + 26, 11), 0xFFFFFFFFu);       // on the tick

  tile->sizeChange(150, 120);
  EXPECT_EQ(tile->checkIcon()->x(), 116);  // width - 34

  tile->setSelected(false);
  // Deselecting hides the mark but keeps the object, which is why it can still be dereferenced
  // here.
  EXPECT_FALSE(tile->checkIcon()->visible());
  tile->setNeedCheck(false);
  tile->setSelected(true);
  EXPECT_FALSE(tile->checkIcon()->visible());
}

TEST_F(IconSelection, PressingAnUnselectedTileShowsTheSelectionFrame) {
  // Stage point (70, 70) is (60, 60) in the tile, its centre.
  scene.stage.press(70, 70);
  EXPECT_EQ(at(1, 60), opaque(kFrame));
  // A press changes the frame alone; the fill keeps the unselected colour.
  EXPECT_EQ(at(60, 40), opaque(kBackground));
  scene.stage.release(70, 70);
  EXPECT_EQ(at(1, 60), opaque(kBackground));
}

TEST_F(IconSelection, AFingerThatLeavesAndComesBackBeforeLiftingStillTaps) {
  int taps = 0;
  tile->setClick(Value(makeFunction([&] { ++taps; })));
  scene.stage.press(70, 70);
  // The tile spans 10 to 130 on the stage, so (300, 300) is well outside and (70, 75) is inside
  // again.
  scene.stage.move(300, 300);
  scene.stage.move(70, 75);
  scene.stage.release(70, 75);
  EXPECT_EQ(taps, 1);
}

TEST_F(IconSelection, ASecondaryClickTogglesTheSelectionInASwipeMode) {
  tile->setAutoSelectMode(u"vertical");
  scene.stage.rightClick(70, 70);
  EXPECT_TRUE(tile->selected());
  scene.stage.rightClick(70, 70);
  EXPECT_FALSE(tile->selected());
  // The tile is unselected at this point, so a toggle that still worked would turn it on and be
  // noticed.
  tile->setAutoSelectMode(u"none");
  scene.stage.rightClick(70, 70);
  EXPECT_FALSE(tile->selected());
}

TEST_F(IconSelection, TheBadgeShowsPositiveCountsOnly) {
  // Each count without a badge follows one that shows a badge (120 then 0, 7 then -3), so these
  // cases prove that an existing badge is removed and not merely that none is created.
  struct Case {
    double num;
    const char16_t* shown;  // null: no badge
  } cases[] = {{120, u"120"}, {0, nullptr}, {7, u"7"}, {-3, nullptr}, {123456789, u"123456789"}};
  for (const Case& c : cases) {
    tile->setLabel2ByNum(c.num);
    if (!c.shown) {
      EXPECT_EQ(tile->text2(), nullptr) << c.num;
      continue;
    }
    ASSERT_NE(tile->text2(), nullptr) << c.num;
    const IconLabel2& badge = *tile->text2();
    EXPECT_EQ(badge.getText(), c.shown);
    EXPECT_GE(badge.width(), IconLabel2::kMinWidth);
    EXPECT_EQ(badge.width(), badge.textWidth());
    EXPECT_EQ(badge.height(), badge.textHeight() + 4);
  }
  // The loop ends with the nine-digit badge, so a shorter count is set before the pixels are
  // probed. The reference is taken afterwards, from the badge that is now shown.
  tile->setLabel2ByNum(120);
  const IconLabel2& badge = *tile->text2();
  // A red ellipse inside the badge's box, white text on it.
  EXPECT_EQ(at(1, static_cast<int>(badge.height() / 2)), opaque(kBackground));  // outside
  EXPECT_EQ(at(static_cast<int>(badge.width() / 2), 6), 0xFFFF0000u);
  tile->setLabel2(Value(u""));
  EXPECT_EQ(tile->text2(), nullptr);
}

TEST_F(IconSelection, TheBadgeSitsBottomRightOnRightTilesAndTopLeftOtherwise) {
  for (const char16_t* direction : {u"right", u"bottom", u"none"}) {
    tile->setDirection(direction);
    // The new direction is refreshed before the badge text is set, and no refresh follows, so
    // setting the text has to place the badge by itself.
    tile->refresh();
    tile->setLabel2(Value(u"5"));
    const IconLabel2& badge = *tile->text2();
    const bool right = std::u16string_view(direction) == u"right";
    // The tile is 120 on each side, so a badge 24 wide would have its left edge at 96 on a "right"
    // tile and at 0 on the others.
    EXPECT_EQ(badge.x(), right ? 120 - badge.width() : 0) << utf8(direction);
    EXPECT_EQ(badge.y(), right ? 120 - badge.height() : 0) << utf8(direction);
  }
}

TEST_F(IconSelection, ABadgeTextIsNoValueChangeOfTheTile) {
  int changes = 0;
  tile->setValue(Value(u"作业"));
  // Installed after the caption is set, so the counter starts clean and only the badge calls could
  // raise it.
  tile->setChange(Value(makeFunction([&] { ++changes; })));
  tile->setLabel2ByNum(3);
  tile->setLabel2ByNum(4);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(tile->getValue().toString(), u"作业");

  // Given by name, the badge text waits for the next refresh.
  tile->setLabel2ByNum(0);
  // The count of 0 has just removed the old badge, so a null here shows that the named property
  // has not been applied yet.
  tile->setProperty(u"label2", Value(u"新"));
  EXPECT_EQ(tile->text2(), nullptr);
  tile->refresh();
  ASSERT_NE(tile->text2(), nullptr);
  EXPECT_EQ(tile->text2()->getText(), u"新");
}

}  // namespace
}  // namespace orvo::framework::icon::test
