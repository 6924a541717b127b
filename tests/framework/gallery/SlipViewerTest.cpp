/*
 * Drives a SlipViewer on a simulated stage and checks which items its left, centre and right slots
 * show, where the slots lie, and which index is selected after pointer input. The tests put a
 * viewer under the scene's root, call refresh() to build the slots, then press, move and release
 * through the scene. A release changes selectedIndex at once, but the slots slide to rest over
 * later frames, so resting positions are read after settle(). Container::canScroll and Theme::dpi
 * are static and therefore outlive a single viewer.
 */
#include "framework/component/SlipViewer.h"

#include <gtest/gtest.h>

#include "GalleryScene.h"
#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/system/Theme.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Record.h"

using orvo::framework::ArrayList;
using orvo::framework::component::Container;
using orvo::framework::component::SlipViewer;
using orvo::framework::component::test::GalleryScene;
using orvo::framework::system::Theme;
using orvo::platform::value::makeFunction;
using orvo::platform::value::Record;
using orvo::platform::value::Value;

namespace {

// Item i holds the text "item" plus i, so items(3) gives item0, item1 and item2, and a slot's data
// tells which index it shows.
std::shared_ptr<ArrayList> items(int n) {
  auto list = ArrayList::make();
  for (int i = 0; i < n; ++i) list->addItem(Value(u"item" + Value(i).toString()));
  return list;
}

class SlipViewerTest : public ::testing::Test {
 protected:
  // A negative n leaves dataProvider null, while 0 gives an empty list. The properties are set
  // before refresh(), which is the call that builds the slots.
  std::shared_ptr<SlipViewer> make(int n, int selected, double gap = 0) {
    auto v = std::make_shared<SlipViewer>();
    v->sizeChange(720, 400);
    v->slotClassPath = Value(u"orvo.framework.component.UIComponent");
    v->dataProvider = n < 0 ? nullptr : items(n);
    v->selectedIndex = selected;
    v->gap = gap;
    scene.root->addChild(v);
    v->refresh();
    return v;
  }
  // "-" stands for a slot that exists but has no item. The slot itself must not be null.
  static std::string dataOf(const std::shared_ptr<orvo::framework::component::UIComponent>& ui) {
    return ui->data().isNull() ? "-" : ui->data().toUtf8();
  }
  // Ten frames are more than the five a snap takes, so the slots are at rest afterwards.
  void settle() {
    for (int i = 0; i < 10; ++i) scene.frame();
  }

  GalleryScene scene;
};

TEST_F(SlipViewerTest, BuildsThreeSlotsAroundTheClampedIndex) {
  const struct {
    int n, selected;
    int expectIndex;
    const char *left, *centre, *right;
  } cases[] = {
      {5, 0, 0, "-", "item0", "item1"}, {5, 2, 2, "item1", "item2", "item3"},
      {5, 7, 4, "item3", "item4", "-"}, {5, -3, 0, "-", "item0", "item1"},
      {1, 0, 0, "-", "item0", "-"},
  };
  for (const auto& c : cases) {
    // An index outside the list is clamped: 7 of 5 items becomes 4, which leaves the right slot
    // without data, and -3 becomes 0.
    auto v = make(c.n, c.selected, 40);
    EXPECT_EQ(v->selectedIndex, c.expectIndex);
    EXPECT_EQ(dataOf(v->leftUI()), c.left);
    EXPECT_EQ(dataOf(v->centerUI()), c.centre);
    EXPECT_EQ(dataOf(v->rightUI()), c.right);
    EXPECT_EQ(v->centerUI()->x(), 0);
    // The side slots lie one width plus the gap away: 720 + 40 = 760.
    EXPECT_EQ(v->leftUI()->x(), -760);
    EXPECT_EQ(v->rightUI()->x(), 760);
    EXPECT_EQ(v->centerUI()->width(), 720);
    EXPECT_EQ(v->centerUI()->y(), 0);
    v->destory();
  }
}

TEST_F(SlipViewerTest, WithoutAClassOrItemsNothingIsBuiltAndDragsDoNothing) {
  // -1 tests a null provider and 0 an empty list.
  for (int n : {-1, 0}) {
    auto v = make(n, 0);
    EXPECT_FALSE(v->centerUI());
    EXPECT_EQ(v->numChildren(), 0);
    scene.swipe(400, 200, -300, 100);
    EXPECT_TRUE(Container::canScroll);
    v->destory();
  }
  auto v = make(3, 0);
  v->slotClassPath = Value(u"orvo.framework.component.NoSuchThing");
  v->refresh();
  EXPECT_FALSE(v->centerUI());
  v->destory();
}

TEST_F(SlipViewerTest, AReleaseMovesBySpeedOrDistance) {
  Theme::dpi = 10;  // 0.5 pixels per ms
  const struct {
    int start;
    double dx, ms;
    int expect;
  } cases[] = {
      {2, -60, 100, 3},                       // 0.6 px/ms to the left: next
      {2, 60, 100, 1},                        // 0.6 px/ms to the right: previous
      {2, -40, 100, 2},                       // too slow and too short
      {2, -400, 2000, 3},                     // slow, but past half the width
      {2, 400, 2000, 1},  {4, -400, 100, 4},  // the last item stays
      {0, 400, 100, 0},                       // and so does the first
  };
  for (const auto& c : cases) {
    auto v = make(5, c.start);
    // Distance counts against half the width, 360. A move of -400 in 2000 ms is only 0.2 px/ms but
    // passes 360, while -40 in 100 ms is 0.4 px/ms and misses both limits.
    scene.swipe(360, 200, c.dx, c.ms);
    EXPECT_EQ(v->selectedIndex, c.expect) << c.start << " " << c.dx << " " << c.ms;
    EXPECT_TRUE(Container::canScroll);
    settle();
    EXPECT_EQ(v->centerUI()->x(), 0);
    EXPECT_EQ(dataOf(v->centerUI()), "item" + std::to_string(c.expect));
    EXPECT_EQ(v->rightUI()->x(), 720);
    v->destory();
  }
}

TEST_F(SlipViewerTest, TheEndsOfTheListResistWithAThirdOfTheMovement) {
  auto v = make(3, 2);
  scene.stage.press(400, 200);
  // The press alone takes the scroll flag, before any movement.
  EXPECT_FALSE(Container::canScroll);
  scene.stage.advance(50);
  scene.stage.move(100, 200);
  // The pointer moves -300 past the last item and the slots follow by a third, -100, so the right
  // one is at 720 - 100 = 620.
  EXPECT_DOUBLE_EQ(v->centerUI()->x(), -100);
  EXPECT_DOUBLE_EQ(v->rightUI()->x(), 620);
  scene.stage.release(100, 200);
  EXPECT_EQ(v->selectedIndex, 2);
  settle();
  EXPECT_EQ(v->centerUI()->x(), 0);
  v->destory();
}

TEST_F(SlipViewerTest, ASnapCoversTheOffsetInFiveEqualFrames) {
  Theme::dpi = 10;
  auto v = make(5, 1);
  // A turn from -320 puts the new centre at 400.
  scene.stage.press(400, 200);
  // 320 pixels in 10 ms is 32 px/ms, so speed causes the turn; the distance stays under 360.
  scene.stage.advance(10);
  scene.stage.move(80, 200);
  scene.stage.release(80, 200);
  ASSERT_EQ(v->selectedIndex, 2);
  EXPECT_DOUBLE_EQ(v->centerUI()->x(), 400);
  // 400 pixels over five frames is 80 a frame.
  EXPECT_DOUBLE_EQ(v->speed(), 80);
  std::vector<double> xs;
  // The sixth frame shows that the centre stays at 0 once the snap has ended.
  for (int i = 0; i < 6; ++i) {
    scene.frame();
    xs.push_back(v->centerUI()->x());
  }
  EXPECT_EQ(xs, (std::vector<double>{320, 240, 160, 80, 0, 0}));
  EXPECT_FALSE(v->snapping());
  EXPECT_EQ(v->speed(), 0);
  v->destory();
}

TEST_F(SlipViewerTest, ATapReachesTheSlotButADragDoesNot) {
  int taps = 0;
  auto v = std::make_shared<SlipViewer>();
  v->sizeChange(720, 400);
  v->slotClassPath = Value(u"orvo.framework.component.UIComponent");
  v->args = Value(Record::make(
      {{u"background", Value(true)}, {u"click", Value(makeFunction([&taps] { ++taps; }))}}));
  v->dataProvider = items(3);
  scene.root->addChild(v);
  v->refresh();
  scene.stage.tap(300, 200);
  settle();
  EXPECT_EQ(taps, 1);
  // The drag ends at x = 240, still on the centre slot, and yet must not count as a click.
  scene.swipe(300, 200, -60, 2000);
  settle();
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(v->mouseChildren());
  v->destory();
}

TEST_F(SlipViewerTest, APressWhileAnotherHoldsTheScrollFlagStartsNoDrag) {
  auto v = make(3, 0);
  // The cleared flag stands for a drag held elsewhere. The same fast swipe would otherwise turn to
  // item 1.
  Container::canScroll = false;
  scene.swipe(400, 200, -400, 100);
  EXPECT_EQ(v->selectedIndex, 0);
  EXPECT_EQ(v->centerUI()->x(), 0);
  // The flag is static, so it is put back for whatever runs next.
  Container::canScroll = true;
  v->destory();
}

TEST_F(SlipViewerTest, TheLoadMoreHookRunsWhenAReleaseEndsAtEitherEnd) {
  std::vector<std::string> calls;
  auto v = make(3, 1);
  v->loadMoreData = Value(makeFunction([&calls](const Value& value, const Value& index) {
    calls.push_back(value.isNull() ? "null" : value.toUtf8());
    calls.push_back(index.toUtf8());
  }));
  scene.swipe(400, 200, -400, 100);
  // One call adds two strings, so this also proves that the hook ran exactly once, with the new
  // index 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"null", "2"}));
  settle();
  v->destory();
}

TEST_F(SlipViewerTest, AddedItemsShowAfterTheNextRefresh) {
  auto v = make(-1, 0);
  v->addDataItem(Value(u"b"));
  // Index 0 inserts before "b", so "a" becomes the centre item.
  v->addDataItem(Value(u"a"), 0);
  EXPECT_FALSE(v->centerUI());
  v->refresh();
  EXPECT_EQ(dataOf(v->centerUI()), "a");
  EXPECT_EQ(dataOf(v->rightUI()), "b");
  v->destory();
}

}  // namespace
