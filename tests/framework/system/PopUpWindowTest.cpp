/*
 * Checks the layer that shows one window at a time, centred or in place, with a drag strip along
 * its top edge, a veil that depends on the back mode, and a full-screen variant. The layer lies
 * over a white page whose tap count and colour show what the veil lets through. show settles the
 * window's place, strip and veil, resizing the layer lays them out again, and close takes the
 * window away. A window shown with an exit handler goes full screen, and display changes are then
 * followed through the layer's fullScreen event.
 */
#include "framework/system/PopUpWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LayerScene.h"
#include "framework/system/DragProxy.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

namespace orvo::framework::system::test {
namespace {

using component::UIComponent;
using platform::display::DisplayState;
using platform::value::makeFunction;
using platform::value::Value;

// A window that counts its destruction and the sizes it is given.
class Window : public UIComponent {
 public:
  Window(double w, double h, double x = 0, double y = 0) {
    setWidth(w);
    setHeight(h);
    moveTo(x, y);
    setBackgroundColor(0x00AA00);
    refresh();
  }
  void destory() override {
    ++destroyed;
    UIComponent::destory();
  }
  int destroyed = 0;
};

class PopUpWindowTest : public ::testing::Test {
 protected:
  PopUpWindowTest() {
    page = scene.addPage(0, 0, 720, 1280, 0xFFFFFF);
    page->setClick(makeFunction([this] { ++pageTaps; }));
    layer = scene.addLayer(std::make_shared<PopUpWindow>());
  }
  // Runs the layer's full-screen event by hand, so a test decides when a change of display is
  // noticed.
  void fullScreenWalk() { layer->executeEvent(layer->fullScreen(), Value::null()); }

  LayerScene scene;
  std::shared_ptr<UIComponent> page;
  std::shared_ptr<PopUpWindow> layer;
  int pageTaps = 0;
};

TEST_F(PopUpWindowTest, AWindowIsCentredWithTheStripOverItsTopEdgeAndFollowsResizes) {
  EXPECT_EQ(PopUpWindow::global(), layer.get());
  EXPECT_FALSE(layer->visible());
  EXPECT_TRUE(layer->centerDisplay());
  auto w = std::make_shared<Window>(400, 300);
  PopUpWindow::show(w);
  EXPECT_TRUE(layer->visible());
  EXPECT_EQ(layer->currentPop(), w);
  EXPECT_DOUBLE_EQ(layer->realWidth(), 400);
  EXPECT_DOUBLE_EQ(layer->realHeight(), 300);
  // Centred: (720 - 400) / 2 = 160 across and (1280 - 300) / 2 = 490 down.
  EXPECT_DOUBLE_EQ(w->x(), 160);
  EXPECT_DOUBLE_EQ(w->y(), 490);
  const auto& strip = *layer->dragStrip();
  EXPECT_TRUE(strip.visible());
  EXPECT_DOUBLE_EQ(strip.x(), 160);
  EXPECT_DOUBLE_EQ(strip.y(), 490);
  EXPECT_DOUBLE_EQ(strip.width(), 400);
  EXPECT_DOUBLE_EQ(strip.height(), 30);
  EXPECT_DOUBLE_EQ(strip.backgroundAlpha(), 0);
  // The window lies below the strip.
  EXPECT_LT(layer->getChildIndex(w.get()), layer->getChildIndex(&strip));
  EXPECT_EQ(layer->backgroundColor(), 0u);
  EXPECT_DOUBLE_EQ(layer->backgroundAlpha(), 0.2);
  // The veil leaves 0.8 of the white: 0.8 * 255 = 204, which is 0xCC.
  EXPECT_TRUE(near(scene.pixel(50, 50), 0xCCCCCC, 1));  // white under black at 0.2

  // The new size gives (1080 - 400) / 2 = 340 and (1920 - 300) / 2 = 810, and the strip moves
  // along.
  layer->sizeChange(1080, 1920);
  EXPECT_DOUBLE_EQ(w->x(), 340);
  EXPECT_DOUBLE_EQ(w->y(), 810);
  EXPECT_DOUBLE_EQ(strip.x(), 340);

  // Halves round upward.
  auto odd = std::make_shared<Window>(401, 301);
  PopUpWindow::show(odd);
  EXPECT_DOUBLE_EQ(odd->x(), 340);  // 339.5
  EXPECT_DOUBLE_EQ(odd->y(), 810);  // 809.5
}

TEST_F(PopUpWindowTest, AWindowThatIsNotCentredKeepsItsPlace) {
  auto w = std::make_shared<Window>(400, 300, 30, 70);
  PopUpWindow::show(w, false);
  EXPECT_FALSE(layer->centerDisplay());
  EXPECT_DOUBLE_EQ(w->x(), 30);
  EXPECT_DOUBLE_EQ(w->y(), 70);
  EXPECT_DOUBLE_EQ(layer->dragStrip()->x(), 30);
  EXPECT_DOUBLE_EQ(layer->dragStrip()->y(), 70);
  layer->sizeChange(1000, 1000);
  EXPECT_DOUBLE_EQ(w->x(), 30);
}

TEST_F(PopUpWindowTest, DraggingTheStripMovesTheWindowUntilTheNextLayout) {
  auto w = std::make_shared<Window>(400, 300);
  PopUpWindow::show(w);
  // The press at y 500 falls on the strip, which spans 490 to 520, and the window follows the 100
  // moved down.
  scene.stage.drag({360, 500}, {360, 600});
  EXPECT_DOUBLE_EQ(w->x(), 160);
  EXPECT_DOUBLE_EQ(w->y(), 590);
  EXPECT_DOUBLE_EQ(layer->dragStrip()->y(), 590);
  EXPECT_EQ(layer->currentPop(), w);
  // The strip stays inside the layer.
  scene.stage.advance(200);
  // By now the strip spans 590 to 620. Moving up by 1000 would put it at -410, so it stops at 0,
  // and the window with it.
  scene.stage.drag({360, 600}, {360, -400});
  EXPECT_DOUBLE_EQ(w->y(), 0);
  // A new layout centres again and drops the dragged place: (1000 - 300) / 2 = 350.
  layer->sizeChange(720, 1000);
  EXPECT_DOUBLE_EQ(w->y(), 350);
}

TEST_F(PopUpWindowTest, WithoutDragThereIsNoStripAndTheWindowStays) {
  auto w = std::make_shared<Window>(400, 300);
  PopUpWindow::show(w, true, u"normal", Value::null(), false);
  EXPECT_FALSE(layer->dragStrip()->visible());
  scene.stage.drag({360, 500}, {360, 600});
  EXPECT_DOUBLE_EQ(w->y(), 490);
}

TEST_F(PopUpWindowTest, TheBackModeDecidesTheVeilAndWhetherATapOnItCloses) {
  struct Case {
    std::u16string mode;
    bool veil;
    double alpha;
    bool tapCloses;
    bool tapReachesPage;
  } cases[] = {
      {u"normal", true, 0.2, true, false},    {u"none", false, 0, false, true},
      {u"modal", true, 0.2, false, false},    {u"modaltransparent", true, 0, false, false},
      {u"transparent", true, 0, true, false}, {u"sheet", true, 0.2, true, false},
  };
  // The tap at (50, 50) misses the window, which spans 160 to 560 by 490 to 790. A veil stops the
  // tap even at alpha 0, and the window closes unless the mode is one of the two modal ones. In
  // mode none the tap goes on to the page. The sheet mode gives the same results as normal.
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.mode));
    auto w = std::make_shared<Window>(400, 300);
    PopUpWindow::show(w, true, c.mode);
    EXPECT_EQ(layer->backMode(), c.mode);
    EXPECT_EQ(layer->background(), c.veil);
    if (c.veil) {
      EXPECT_DOUBLE_EQ(layer->backgroundAlpha(), c.alpha);
    }
    pageTaps = 0;
    scene.stage.tap(50, 50);
    EXPECT_EQ(layer->currentPop() == nullptr, c.tapCloses);
    EXPECT_EQ(w->destroyed, c.tapCloses ? 1 : 0);
    EXPECT_EQ(pageTaps, c.tapReachesPage ? 1 : 0);
    // A tap on the window itself never closes it.
    if (!c.tapCloses) {
      scene.stage.tap(360, 640);
      EXPECT_EQ(layer->currentPop(), w);
    }
    // Ends the rows whose tap left the window open, so the next one starts with nothing shown.
    PopUpWindow::close();
  }
}

TEST_F(PopUpWindowTest, ClosingDestroysOnlyTheWindowShown) {
  auto w = std::make_shared<Window>(400, 300);
  auto other = std::make_shared<Window>(400, 300);
  PopUpWindow::show(w);
  PopUpWindow::close(other);
  EXPECT_EQ(layer->currentPop(), w);
  EXPECT_EQ(other->destroyed, 0);

  // Showing another closes the first.
  PopUpWindow::show(other);
  EXPECT_EQ(w->destroyed, 1);
  EXPECT_EQ(w->parent(), nullptr);
  PopUpWindow::close(other);
  EXPECT_EQ(other->destroyed, 1);
  EXPECT_EQ(layer->currentPop(), nullptr);
  EXPECT_FALSE(layer->visible());
  PopUpWindow::show(nullptr);
  EXPECT_FALSE(layer->visible());
}

TEST_F(PopUpWindowTest, ShowingTheWindowShownAgainTakesTheNewSettings) {
  auto w = std::make_shared<Window>(400, 300, 10, 20);
  PopUpWindow::show(w);
  // With centring off the window keeps its current place, which is the 160 from the first show and
  // not the 10 it was made with.
  PopUpWindow::show(w, false, u"modal");
  EXPECT_EQ(w->destroyed, 0);
  EXPECT_EQ(layer->currentPop(), w);
  EXPECT_EQ(w->parent(), layer.get());
  EXPECT_EQ(layer->backMode(), u"modal");
  EXPECT_DOUBLE_EQ(w->x(), 160);  // where the first show centred it
  scene.stage.tap(50, 50);
  EXPECT_EQ(layer->currentPop(), w);
}

TEST_F(PopUpWindowTest, AFullScreenWindowTakesTheScreenAndGoesBackToItsOwner) {
  auto owner = std::make_shared<UIComponent>();
  auto w = std::make_shared<Window>(400, 300);
  owner->addChild(w);
  int exits = 0;
  // Passing an exit handler is what makes show go full screen.
  PopUpWindow::show(w, true, u"normal", Value(makeFunction([&] { ++exits; })));
  auto& stage = scene.stage.stage();
  EXPECT_EQ(stage.displayState(), DisplayState::FullScreen);
  EXPECT_FALSE(layer->dragStrip()->visible());
  EXPECT_EQ(w->parent(), layer.get());
  EXPECT_DOUBLE_EQ(w->width(), 720);
  EXPECT_DOUBLE_EQ(w->height(), 1280);
  // The layer still holds the size from before the switch, which the window gets back on closing.
  EXPECT_DOUBLE_EQ(layer->realWidth(), 400);

  // The switch itself is recorded; the return to normal is recorded next; only a change that
  // finds the display normal again after that closes the window and runs the exit handler.
  fullScreenWalk();
  EXPECT_EQ(layer->currentPop(), w);
  stage.setDisplayState(DisplayState::Normal);
  fullScreenWalk();
  EXPECT_EQ(layer->currentPop(), w);
  EXPECT_EQ(exits, 0);
  // The walk before this one recorded the return to normal, so this is the one that finds it
  // normal again and closes.
  fullScreenWalk();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(layer->currentPop(), nullptr);
  EXPECT_FALSE(layer->visible());
  // Unlike a window closed in normal display, this one is detached but not destroyed.
  EXPECT_EQ(w->destroyed, 0);
  EXPECT_EQ(w->parent(), nullptr);
  EXPECT_DOUBLE_EQ(w->width(), 400);
  EXPECT_DOUBLE_EQ(w->height(), 300);
  fullScreenWalk();
  EXPECT_EQ(exits, 1);
}

TEST_F(PopUpWindowTest, ClosingAFullScreenWindowLeavesFullScreenWithoutTheExitHandler) {
  auto w = std::make_shared<Window>(400, 300);
  int exits = 0;
  PopUpWindow::show(w, true, u"normal", Value(makeFunction([&] { ++exits; })));
  // Closing from code restores the display and the size at once, and a later event must not run
  // the handler.
  PopUpWindow::close();
  EXPECT_EQ(scene.stage.stage().displayState(), DisplayState::Normal);
  EXPECT_DOUBLE_EQ(w->width(), 400);
  EXPECT_EQ(w->destroyed, 0);
  fullScreenWalk();
  EXPECT_EQ(exits, 0);

  // A window shown without an exit handler ignores full-screen changes.
  auto plain = std::make_shared<Window>(400, 300);
  PopUpWindow::show(plain);
  fullScreenWalk();
  EXPECT_EQ(layer->currentPop(), plain);
}

}  // namespace
}  // namespace orvo::framework::system::test
