/*
 * Tests a single wheel of the picker: its geometry, its row texts, how an item gets selected, and
 * how scrolling comes to rest on a row. A wheel is given its items and default label first and is
 * then refreshed, which builds the rows and selects one. Expected positions follow from rows 60
 * high: item n, counted from 1, stands in the band when the strip is scrolled by (n - 1) * 60. The
 * tests also separate selections made by code, which raise no change, from those made by a finger,
 * which do.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WheelScene.h"
#include "framework/ArrayList.h"
#include "framework/component/ChooserItem.h"
#include "framework/component/ChoserMask.h"
#include "framework/component/Label.h"
#include "framework/system/Theme.h"
#include "platform/input/Event.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

namespace orvo::framework::component::test {
namespace {

using platform::value::Array;
using platform::value::Record;
using platform::value::Value;

// Wraps the values in an array value, the form from which the list is constructed.
std::shared_ptr<ArrayList> items(std::vector<Value> v) {
  return std::make_shared<ArrayList>(Value(Array::make(std::move(v))));
}

std::vector<Value> texts(std::initializer_list<const char16_t*> list) {
  std::vector<Value> out;
  for (const char16_t* t : list) out.emplace_back(t);
  return out;
}

// The texts the rows show, top to bottom (spacers left out).
std::vector<std::string> shown(const ChooserItem& wheel) {
  std::vector<std::string> out;
  // Starts at 1 because child 0 is the upper spacer. A wheel without items has no children at all,
  // and its item count of 0 keeps the loop from running.
  for (int k = 1; k <= wheel.itemCount(); ++k)
    out.push_back(utf8(std::dynamic_pointer_cast<Label>(wheel.getChildAt(k))->getText()));
  return out;
}

class ChooserItemTest : public ::testing::Test {
 protected:
  // A wheel at (0, 0), 300 wide, holding the items, refreshed, its changes counted.
  std::shared_ptr<ChooserItem> wheel(std::vector<Value> v,
                                     std::optional<std::u16string> defaultLabel = std::nullopt) {
    auto w = std::make_shared<ChooserItem>();
    scene.add(w);
    w->dataProivder = items(std::move(v));
    w->defaultLabel = defaultLabel;
    // The counter is attached before the refresh, so a change raised by the build would show up in
    // it.
    w->setChange(counter(changes));
    w->refresh();
    return w;
  }

  WheelScene scene;
  int changes = 0;
};

TEST_F(ChooserItemTest, AWheelIsSevenRowsHighWithTheBandInTheMiddle) {
  auto w = wheel(texts({u"a", u"b", u"c"}));
  // Seven rows of 60. The band from 180 to 240 leaves three rows above it and three below.
  EXPECT_EQ(w->height(), 420);
  EXPECT_TRUE(w->verticalScrollEnabled());
  EXPECT_FALSE(w->scrollVisible());
  EXPECT_FALSE(w->border());
  EXPECT_EQ(w->backgroundColor(), 0xFFFFFFu);
  EXPECT_EQ(w->backgroundAlpha(), 1);
  EXPECT_EQ(w->mask()->y1, 180);
  EXPECT_EQ(w->mask()->y2, 240);
  EXPECT_EQ(w->mask()->width(), 300);
  EXPECT_EQ(w->mask()->height(), 420);
  EXPECT_EQ(w->rowHeight(), 60);
  // Spacer, three rows, spacer, stacked without gaps.
  ASSERT_EQ(w->numChildren(), 5);
  // Each spacer is three rows high, so the first item stands in the band at position 0 and the
  // last one can still reach it.
  const double tops[] = {0, 180, 240, 300, 360};
  const double heights[] = {180, 60, 60, 60, 180};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w->getChildAt(i)->y(), tops[i]) << i;
    EXPECT_EQ(w->getChildAt(i)->height(), heights[i]) << i;
  }
  // Three items scroll between 0 and two rows.
  EXPECT_EQ(w->verticalMaxScrollPosition(), 120);
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(u"a")));
  EXPECT_EQ(w->verticalScrollPosition(), 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(ChooserItemTest, TheDefaultLabelPicksTheLastMatchingRowBeforeCutting) {
  struct Case {
    std::optional<std::u16string> defaultLabel;
    int row;  // 1-based
  };
  const std::vector<Value> v = {Value(u"北京"), Value(u"乌鲁木齐市天山区"), Value(7),
                                Value(u"北京"), Value(u"上海")};
  // The label is compared with the uncut text of each row. 北京 stands in rows 1 and 4 and the last
  // one wins; "7" finds the number 7; the cut form 乌鲁木齐市… finds nothing and falls back to row 1.
  for (const Case& c : {Case{std::nullopt, 1}, Case{u"北京", 4}, Case{u"7", 3},
                        Case{u"乌鲁木齐市天山区", 2}, Case{u"乌鲁木齐市…", 1}, Case{u"深圳", 1}}) {
    auto w = std::make_shared<ChooserItem>();
    scene.add(w);
    w->setMaxCharNum(5);
    w->dataProivder = items(v);
    w->defaultLabel = c.defaultLabel;
    w->refresh();
    EXPECT_TRUE(w->selectedItem.strictEquals(v[c.row - 1]))
        << utf8(c.defaultLabel.value_or(u"(none)"));
    EXPECT_EQ(w->verticalScrollPosition(), (c.row - 1) * 60.0);
  }
}

TEST_F(ChooserItemTest, LongTextsAreCutOnTheRowsButNotInTheSelection) {
  auto w = std::make_shared<ChooserItem>();
  scene.add(w);
  w->setMaxCharNum(5);
  w->dataProivder = items(texts({u"新疆维吾尔自治区", u"北京", u"abcde", u"abcdef"}));
  w->refresh();
  // Exactly five characters fit as they are; the sixth brings the ellipsis.
  EXPECT_EQ(shown(*w), (std::vector<std::string>{"新疆维吾尔…", "北京", "abcde", "abcde…"}));
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(u"新疆维吾尔自治区")));

  // The default is 30; a character outside the basic plane is never split.
  auto wide = std::make_shared<ChooserItem>();
  scene.add(wide);
  EXPECT_EQ(wide->maxCharNum(), 30);
  wide->setMaxCharNum(2);
  wide->dataProivder = items(texts({u"a\U0001F600b"}));
  wide->refresh();
  // The emoji takes two UTF-16 units, so a cut after two units would fall in its middle. The cut
  // moves back in front of it and leaves just the a.
  EXPECT_EQ(shown(*wide), std::vector<std::string>{"a…"});
}

TEST_F(ChooserItemTest, RowsShowTextsNumbersAndTheLabelFieldOfRecords) {
  auto a = Record::make({{u"name", Value(u"甲")}, {u"id", Value(1)}});
  auto b = Record::make({{u"id", Value(2)}});
  auto w = std::make_shared<ChooserItem>();
  scene.add(w);
  w->itemLabelField = u"name";
  w->dataProivder = items({Value(a), Value(b), Value(2.5), Value(u"x"), Value::null()});
  w->defaultLabel = u"甲";
  w->refresh();
  // A record without the label field and a null both show an empty text, but they keep their rows,
  // so row numbers and items stay in step.
  EXPECT_EQ(shown(*w), (std::vector<std::string>{"甲", "", "2.5", "x", ""}));
  EXPECT_EQ(w->selectedItem.asRecord(), a);
  // The row carries the record itself, not its text. Child 2 is the second row, after the spacer.
  EXPECT_EQ(std::dynamic_pointer_cast<UIComponent>(w->getChildAt(2))->data().asRecord(), b);
}

TEST_F(ChooserItemTest, AWheelWithoutItemsHasNoRowsAndIgnoresSnapping) {
  // A missing list and an empty one must behave alike.
  for (auto provider : {std::shared_ptr<ArrayList>(), items({})}) {
    auto w = std::make_shared<ChooserItem>();
    scene.add(w);
    w->setChange(counter(changes));
    w->dataProivder = provider;
    w->refresh();
    EXPECT_EQ(w->numChildren(), 0);
    EXPECT_TRUE(w->selectedItem.isNull());
    // Snapping is called directly as well as through the drag, since with no rows there is nothing
    // to snap to and neither path may select or report.
    w->myScrollComplete();
    scene.drag(150, 300, -100, 10);
    EXPECT_TRUE(w->selectedItem.isNull());
    EXPECT_EQ(w->verticalScrollPosition(), 0);
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(ChooserItemTest, ARefreshReplacesTheRowsAndSelectsAgain) {
  auto w = wheel(texts({u"a", u"b", u"c", u"d"}), u"d");
  ASSERT_EQ(w->verticalScrollPosition(), 180);
  w->dataProivder = items(texts({u"x", u"y"}));
  w->refresh();
  EXPECT_EQ(shown(*w), (std::vector<std::string>{"x", "y"}));
  // Two rows and two spacers; the four old rows are gone.
  EXPECT_EQ(w->numChildren(), 4);
  // The label d matches nothing in the new list, so the first row is selected and the strip goes
  // back from 180 to 0.
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(u"x")));
  EXPECT_EQ(w->verticalScrollPosition(), 0);
  EXPECT_EQ(changes, 0);
}

TEST_F(ChooserItemTest, SetSelectedItemMovesTheTopmostLooselyEqualRowIntoTheBand) {
  // Texts and numbers are mixed on purpose, because this lookup is loose and takes the topmost
  // match, while a default label takes the last.
  auto w = wheel({Value(u"1"), Value(2), Value(u"3"), Value(3)});
  w->setSelectedItem(Value(3));  // "3" == 3: the topmost
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(u"3")));
  EXPECT_EQ(w->verticalScrollPosition(), 120);
  w->setSelectedItem(Value(u"2"));
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(2)));
  EXPECT_EQ(w->verticalScrollPosition(), 60);
  // No match changes nothing; the selected item moves the strip back to it.
  w->positionChange(0, 100);
  w->setSelectedItem(Value(u"9"));
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(2)));
  EXPECT_EQ(w->verticalScrollPosition(), 100);
  w->setSelectedItem(Value(2));
  EXPECT_EQ(w->verticalScrollPosition(), 60);
  // Selecting from code moves the strip without raising a change.
  EXPECT_EQ(changes, 0);
}

TEST_F(ChooserItemTest, ASlowDragSnapsToTheNearestRowAHalfGoingToTheLaterOne) {
  auto w = wheel(texts({u"r1", u"r2", u"r3", u"r4", u"r5", u"r6"}));
  struct Case {
    double from;  // where the finger presses
    double dy;    // its movement, 3 pixels a frame: too slow for a fling
    double rest;  // the snapped position
    const char16_t* item;
  };
  // 0 -> 87: row 2 (at 60) is nearer; 60 -> 150 is half way: the later row; 180 -> 141;
  // beyond the last row and back beyond the first.
  for (const Case& c :
       {Case{300, -87, 60, u"r2"}, Case{300, -90, 180, u"r4"}, Case{300, 39, 120, u"r3"},
        Case{400, -300, 300, u"r6"}, Case{100, 300, 0, u"r1"}}) {
    const int before = changes;
    scene.drag(150, c.from, c.dy, static_cast<int>(std::abs(c.dy) / 3));
    EXPECT_EQ(w->verticalScrollPosition(), c.rest) << c.dy;
    EXPECT_TRUE(w->selectedItem.strictEquals(Value(c.item))) << c.dy;
    // Each case ends on another row than it started from, so it raises exactly one change.
    EXPECT_EQ(changes, before + 1) << c.dy;
  }
}

TEST_F(ChooserItemTest, ComingToRestOnTheSelectedRowReportsNothing) {
  auto w = wheel(texts({u"a", u"b", u"c"}));
  // A third of a row is less than half, so the strip returns to 0.
  scene.drag(150, 300, -20, 10);  // 20 down the strip: back to "a"
  EXPECT_EQ(w->verticalScrollPosition(), 0);
  scene.stage.tap(150, 210);  // a tap is a scroll without movement
  scene.settle();
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(w->selectedItem.strictEquals(Value(u"a")));
}

TEST_F(ChooserItemTest, AFlingEndsExactlyOnTheRowNearestToWhereItStopped) {
  std::vector<Value> v;
  // Each item equals its row's index, so the item expected at a position is simply the position
  // divided by 60.
  for (int i = 0; i < 60; ++i) v.emplace_back(static_cast<double>(i));
  auto w = wheel(v);
  // Pixels moved per frame. Several speeds let the flings run out at different places between the
  // rows.
  for (double speed : {-25.0, -31.0, -37.0}) {
    scene.stage.press(150, 400);
    for (int i = 1; i <= 5; ++i) {
      scene.frame();
      scene.stage.move(150, 400 + speed * i);
    }
    scene.stage.release(150, 400 + speed * 5);
    double last = w->verticalScrollPosition();
    int frames = 0;
    // The frame listener stays on the wheel while it moves, so its removal marks the rest. The
    // limit of 500 frames ends the loop if that never happens.
    while (w->hasEventListener(platform::input::Event::ENTER_FRAME) && frames++ < 500) {
      last = w->verticalScrollPosition();
      scene.frame();
    }
    const double rest = w->verticalScrollPosition();
    EXPECT_EQ(std::fmod(rest, 60), 0) << speed;
    // The position before the last frame is where the fling ran out. Snapping to the nearest row
    // may move it by at most half a row, 30.
    EXPECT_LE(std::abs(rest - last), 30) << speed;
    EXPECT_TRUE(w->selectedItem.looseEquals(Value(rest / 60))) << speed;
  }
  // One change for each fling, raised when it has come to rest and not for the rows passed on the
  // way.
  EXPECT_EQ(changes, 3);
}

TEST_F(ChooserItemTest, TheChangeBubblesToTheParentUnlessBubbleIsOff) {
  auto parent = std::make_shared<UIComponent>();
  scene.add(parent);
  int parentChanges = 0;
  parent->setChange(counter(parentChanges));
  auto w = std::make_shared<ChooserItem>();
  parent->addChild(w);
  w->setWidth(300);
  w->setChange(counter(changes));
  w->dataProivder = items(texts({u"a", u"b", u"c"}));
  w->refresh();
  // Both drags move on by one whole row, so each selects a new item and has a change to report.
  scene.drag(150, 300, -60, 10);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(parentChanges, 1);
  w->bubble = false;
  scene.drag(150, 300, -60, 10);
  // With bubbling off the wheel's own handler still runs; only the parent's count stands still.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(parentChanges, 1);
}

TEST_F(ChooserItemTest, TheMaskFadesTheRowsAwayFromTheBand) {
  auto w = std::make_shared<ChooserItem>();
  scene.add(w);
  w->setBackgroundColor(0x000000);  // a black wheel: the white fades show as grey
  // Without rows no text is drawn, so the pixels show the mask over the background alone.
  w->dataProivder = items({});
  w->refresh();
  // White over black gives three equal channels, so the lowest one is enough.
  auto grey = [this](int y) { return scene.stage.getPixel(150, y) & 0xFF; };
  // Alpha (h - y) / h above the band, y / h below it, the band itself clear.
  struct Probe {
    int y;
    double alpha;
  };
  // At y 100, for example, alpha is (420 - 100) / 420, about 0.76, which gives a grey of about
  // 194. The tolerance of 4 leaves room for rounding.
  for (const Probe& p : {Probe{5, 415.0 / 420}, Probe{100, 320.0 / 420}, Probe{175, 245.0 / 420},
                         Probe{210, 0}, Probe{245, 245.0 / 420}, Probe{415, 415.0 / 420}})
    EXPECT_NEAR(grey(p.y), 255 * p.alpha, 4) << "y " << p.y;
  // The band lines in the border colour.
  const uint32_t line = system::Theme::borderColor & 0xFF;
  // The lines lie on the band's edges, y 180 and y 240; the border colour is reduced to the same
  // channel before comparing.
  EXPECT_NEAR(grey(180), line, 4);
  EXPECT_NEAR(grey(240), line, 4);
}

}  // namespace
}  // namespace orvo::framework::component::test
