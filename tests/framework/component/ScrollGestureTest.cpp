#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ComponentScene.h"
#include "framework/component/Container.h"
#include "framework/component/Label.h"
#include "framework/component/ScrollGesture.h"
#include "framework/component/VGroup.h"
#include "framework/system/IMain.h"
#include "platform/input/Event.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::test {
namespace {

using platform::input::Event;
using platform::value::makeFunction;
using platform::value::Value;

// 50 frames per second: one frame every 20 ms of the virtual clock.
constexpr double kFrameMs = 20;
constexpr uint32_t kRowColors[2] = {0xFF0000, 0x0000FF};
constexpr uint32_t kRowPixels[2] = {0xFFFF0000, 0xFF0000FF};

UIComponent* row(const Container& c, int index) {
  return dynamic_cast<UIComponent*>(c.getChildAt(index).get());
}

// The main object of an iPhone, published while it lives.
class IPhoneMain : public system::IMain {
 public:
  IPhoneMain() { publish(this); }
  ~IPhoneMain() override { publish(nullptr); }
  const std::u16string& inetAddress() const override { return text_; }
  const std::u16string& rootUrl() const override { return text_; }
  const std::u16string& appVersion() const override { return text_; }
  const std::u16string& appName() const override { return text_; }
  bool isIOS() const override { return true; }

 private:
  std::u16string text_;
};

class ScrollGestureTest : public ::testing::Test {
 protected:
  ScrollGestureTest() : scene(400, 800) {}
  void SetUp() override {
    Container::canScroll = true;
    scene.stage.stage().setFrameRate(1000 / kFrameMs);
  }
  void TearDown() override { Container::canScroll = true; }

  // A container at (0, 0), scrolling vertically, holding `rows` rows 100 high in alternating
  // colours, counting its scrollComplete runs.
  template <class T = Container>
  std::shared_ptr<T> list(int rows, double w = 300, double h = 400) {
    auto c = scene.add<T>(0, 0, w, h, 0xFFFFFF);
    c->setVerticalScrollEnabled(true);
    for (int i = 0; i < rows; ++i) scene.add(0, i * 100, w, 100, kRowColors[i % 2], c.get());
    c->setScrollComplete(Value(makeFunction([this] { ++completes; })));
    return c;
  }
  void frame() { scene.stage.advance(kFrameMs); }
  // The finger moves to (x, y) one frame after its last step.
  void moveLater(double x, double y) {
    scene.stage.advance(kFrameMs);
    scene.stage.move(x, y);
  }
  bool ticking(const Container& c) const { return c.hasEventListener(Event::ENTER_FRAME); }

  ComponentScene scene;
  int completes = 0;
};

TEST_F(ScrollGestureTest, TheContentFollowsTheFingerAndResistsBeyondTheEnds) {
  auto c = list(10);  // 1000 high in 400: maximum 600
  struct Step {
    double y;         // the finger, in the container's coordinates
    double position;  // vertical position after the move
    bool childInput;  // the children's input after the move
  };
  scene.stage.press(150, 100);
  // 40 pixels beyond the top move the content 10 beyond it; a step back into the range is
  // taken whole.
  for (const Step& s :
       {Step{140, -10, false}, Step{100, 30, false}, Step{50, 80, false}, Step{10, 120, false}}) {
    moveLater(150, s.y);
    EXPECT_DOUBLE_EQ(c->verticalScrollPosition(), s.position) << "finger at " << s.y;
    EXPECT_EQ(c->mouseChildren(), s.childInput) << "finger at " << s.y;
    EXPECT_EQ(c->scrollRect()->y, c->verticalScrollPosition());
    EXPECT_TRUE(c->getChildAt(0)->y() == 0) << "the children never move";
  }
  // Row 1 (content 100 to 200) shows from -20 to 80.
  EXPECT_EQ(scene.pixel(150, 5), kRowPixels[1]);
  EXPECT_EQ(scene.pixel(150, 90), kRowPixels[0]);
  EXPECT_FALSE(ticking(*c));
  EXPECT_EQ(completes, 0);
}

TEST_F(ScrollGestureTest, AFlingDecaysByAFixedAmountEachFrameAndComesToRest) {
  auto c = list(30);  // maximum 2600
  scene.stage.press(150, 350);
  for (int i = 1; i <= 5; ++i) moveLater(150, 350 - 31 * i);
  scene.stage.release(150, 195);
  // 155 pixels in 5 frames: 31 pixels per frame, less 2/3 of a pixel each frame.
  EXPECT_EQ(c->verticalScrollPosition(), 155);
  EXPECT_TRUE(ticking(*c));
  const double expected[] = {186, 216 + 1 / 3.0, 246, 275};
  for (double position : expected) {
    frame();
    EXPECT_NEAR(c->verticalScrollPosition(), position, 1e-9);
  }
  for (int f = 5; f <= 32; ++f) frame();
  // 32 steps of 31 - 2k/3; the 33rd frame finds the speed below 10 and rests.
  EXPECT_NEAR(c->verticalScrollPosition(), 816 + 1 / 3.0, 1e-9);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(c->mouseChildren());
  frame();
  EXPECT_NEAR(c->verticalScrollPosition(), 816 + 1 / 3.0, 1e-9);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(c->mouseChildren());
  EXPECT_FALSE(ticking(*c));
  for (int f = 0; f < 5; ++f) frame();
  EXPECT_EQ(completes, 1);
}

TEST_F(ScrollGestureTest, AFlingIntoTheEndStepsFourTimesStopsAtTheCapAndSpringsBack) {
  auto c = list(6);  // maximum 200
  scene.stage.press(150, 380);
  for (int i = 1; i <= 9; ++i) moveLater(150, 380 - 20 * i);
  scene.stage.release(150, 200);
  ASSERT_EQ(c->verticalScrollPosition(), 180);
  // Speed 20: 200 (the end), 4 x 19.33 beyond it, capped at 100 beyond, one frame that
  // finds the speed gone, then five frames back at a fifth of the overshoot.
  const double expected[] = {200, 277 + 1 / 3.0, 300, 300, 280, 260, 240, 220, 200};
  for (size_t f = 0; f < std::size(expected); ++f) {
    EXPECT_EQ(completes, 0) << "frame " << f + 1;
    frame();
    EXPECT_NEAR(c->verticalScrollPosition(), expected[f], 1e-9) << "frame " << f + 1;
  }
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(ticking(*c));
  EXPECT_EQ(c->scrollRect()->y, 200);
}

TEST_F(ScrollGestureTest, APressDuringAFlingFreezesTheContentBeyondTheEnd) {
  auto c = list(6);
  scene.stage.press(150, 380);
  for (int i = 1; i <= 9; ++i) moveLater(150, 380 - 20 * i);
  scene.stage.release(150, 200);
  frame();
  frame();
  ASSERT_NEAR(c->verticalScrollPosition(), 277 + 1 / 3.0, 1e-9);
  scene.stage.press(150, 200);
  EXPECT_FALSE(ticking(*c));
  for (int f = 0; f < 10; ++f) frame();
  EXPECT_NEAR(c->verticalScrollPosition(), 277 + 1 / 3.0, 1e-9);
  EXPECT_FALSE(c->mouseChildren());  // still the first scroll's
  // Released where it was pressed: the overshoot is undone at once and the scroll rests.
  scene.stage.release(150, 200);
  EXPECT_EQ(c->verticalScrollPosition(), 200);
  EXPECT_EQ(completes, 0);
  frame();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(c->mouseChildren());
}

TEST_F(ScrollGestureTest, AGestureOfNoDurationCountsAsOneFrame) {
  auto c = list(30);
  scene.stage.press(150, 350);
  scene.stage.move(150, 250);
  scene.stage.release(150, 250);
  frame();
  EXPECT_EQ(c->verticalScrollPosition(), 200);
  for (int f = 0; f < 200 && ticking(*c); ++f) frame();
  EXPECT_FALSE(ticking(*c));
  EXPECT_TRUE(std::isfinite(c->verticalScrollPosition()));
  EXPECT_EQ(completes, 1);
}

TEST_F(ScrollGestureTest, HorizontalScrollingFollowsTheFingerAlongX) {
  auto c = scene.add<Container>(0, 0, 300, 300, 0xFFFFFF);
  c->setHorizontalScrollEnabled(true);
  for (int i = 0; i < 6; ++i) scene.add(i * 100, 0, 100, 300, kRowColors[i % 2], c.get());
  scene.stage.press(250, 150);
  moveLater(200, 160);
  EXPECT_EQ(c->horizontalScrollPosition(), 50);
  EXPECT_EQ(c->verticalScrollPosition(), 0);
  EXPECT_FALSE(c->mouseChildren());
  moveLater(150, 150);
  EXPECT_EQ(c->scrollRect()->x, 100);
  EXPECT_EQ(scene.pixel(50, 150), kRowPixels[1]);
}

TEST_F(ScrollGestureTest, ATapLandsAsATapAndTheScrollCompletesOneFrameLater) {
  auto c = list(10);
  int taps = 0;
  auto button = scene.add(100, 20, 100, 60, 0x00FF00, row(*c, 0));
  button->setClick(Value(makeFunction([&taps] { ++taps; })));
  scene.stage.tap(150, 50);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(completes, 0);
  frame();
  EXPECT_EQ(completes, 1);

  // A finger that moves no more than 10 pixels still taps; the content followed it.
  scene.stage.press(150, 50);
  moveLater(150, 44);
  moveLater(150, 40);
  EXPECT_TRUE(c->mouseChildren());
  scene.stage.release(150, 40);
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(c->verticalScrollPosition(), 10);
}

TEST_F(ScrollGestureTest, ADragCancelsTheTapOfTheButtonUnderIt) {
  auto c = list(10);
  EventLog log;
  auto button = scene.add(100, 20, 100, 60, 0x00FF00, row(*c, 0));
  button->setClick(Value(makeFunction([&log] { log.add("tap"); })));
  button->setTouchOut(Value(makeFunction([&log] { log.add("out"); })));
  scene.stage.press(150, 50);
  moveLater(150, 70);
  EXPECT_EQ(log.take(), std::vector<std::string>{"out"});
  moveLater(150, 50);
  scene.stage.release(150, 50);
  EXPECT_TRUE(log.take().empty());
  EXPECT_FALSE(c->mouseChildren());
  frame();
  EXPECT_TRUE(c->mouseChildren());
  // The next tap reaches the button again.
  scene.stage.tap(150, 50);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"tap", "out"}));
}

TEST_F(ScrollGestureTest, OnIOSTheFirstMoveCutsTheChildrenOffAndTheFlingSlowsFaster) {
  IPhoneMain iphone;
  auto c = list(30);
  int taps = 0;
  auto button = scene.add(100, 20, 100, 60, 0x00FF00, row(*c, 0));
  button->setClick(Value(makeFunction([&taps] { ++taps; })));
  scene.stage.press(150, 50);
  moveLater(150, 49);
  EXPECT_FALSE(c->mouseChildren());
  scene.stage.release(150, 49);
  EXPECT_EQ(taps, 0);
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(completes, 1);

  scene.stage.press(150, 350);
  for (int i = 1; i <= 5; ++i) moveLater(150, 350 - 30 * i);
  scene.stage.release(150, 200);
  const double start = c->verticalScrollPosition();
  frame();
  frame();
  // 30, then 30 - 1.5.
  EXPECT_NEAR(c->verticalScrollPosition(), start + 58.5, 1e-9);
}

// Slow pulls on a container whose content fits in its 700 pixels (maximum 0); the pull
// label is 60 high, so "松开刷新" shows below -100 and "下拉刷新" below -20.
class PullTest : public ScrollGestureTest {
 protected:
  std::shared_ptr<Container> pullList() {
    auto c = list(3, 300, 700);
    c->setScrollRefresh(Value(makeFunction([this](Value ui, Value down) {
      refreshes.push_back(down.toBoolean() ? "down" : "up");
      EXPECT_EQ(ui.as<Container>().get(), container);
    })));
    c->setScrollComplete(Value(makeFunction([this] { refreshes.push_back("complete"); })));
    c->refresh();
    container = c.get();
    return c;
  }
  // Moves the finger from its last point to y in steps of at most 5 pixels, a frame apart.
  void slide(double& y, double to) {
    while (y != to) {
      y = to > y ? std::min(y + 5, to) : std::max(y - 5, to);
      moveLater(150, y);
    }
  }
  std::u16string text() { return container->scrollRefreshUI()->getText(); }

  const Container* container = nullptr;
  std::vector<std::string> refreshes;
};

TEST_F(PullTest, APullDownPastTheThresholdRefreshesWithTrueAfterTheRest) {
  auto c = pullList();
  auto label = c->scrollRefreshUI();
  ASSERT_TRUE(label);
  int changes = 0;
  c->setChange(Value(makeFunction([&changes] { ++changes; })));
  double y = 10;
  scene.stage.press(150, y);
  slide(y, 90);  // -20
  EXPECT_FALSE(label->visible());
  slide(y, 95);
  EXPECT_EQ(c->verticalScrollPosition(), -21.25);
  EXPECT_TRUE(label->visible());
  EXPECT_EQ(text(), u"下拉刷新");
  EXPECT_EQ(label->y(), 20);
  slide(y, 410);  // -100
  EXPECT_EQ(text(), u"下拉刷新");
  slide(y, 415);
  EXPECT_EQ(text(), u"松开刷新");
  slide(y, 460);
  scene.stage.release(150, y);
  EXPECT_EQ(c->verticalScrollPosition(), 0);
  EXPECT_TRUE(refreshes.empty());
  frame();
  EXPECT_EQ(refreshes, (std::vector<std::string>{"complete", "down"}));
  EXPECT_FALSE(label->visible());
  EXPECT_EQ(changes, 0) << "the label's texts are no value change of the container";
  for (int f = 0; f < 5; ++f) frame();
  EXPECT_EQ(refreshes.size(), 2u);
}

TEST_F(PullTest, APullUpPastTheThresholdRefreshesWithFalse) {
  auto c = pullList();
  auto label = c->scrollRefreshUI();
  double y = 690;
  scene.stage.press(150, y);
  slide(y, 605);
  EXPECT_EQ(text(), u"上拉加载");
  EXPECT_EQ(label->y(), 700 - 20 - 60);
  EXPECT_TRUE(label->visible());
  slide(y, 240);
  EXPECT_EQ(text(), u"松开加载");
  scene.stage.release(150, y);
  frame();
  EXPECT_EQ(refreshes, (std::vector<std::string>{"complete", "up"}));
}

TEST_F(PullTest, OnlyTheLastBandPassedDecidesTheRefresh) {
  struct Case {
    const char* name;
    std::vector<double> stops;  // finger positions; slid to in 5-pixel steps unless jumped
    bool jump;                  // the last stop is reached in one move
    std::u16string text;        // the label at the release
    std::vector<std::string> refreshes;
  };
  const std::vector<Case> cases{
      {"back into the band", {460, 220}, false, u"下拉刷新", {"complete"}},
      {"back near the top through the band", {460, 220, 40}, false, u"下拉刷新", {"complete"}},
      {"one move from beyond to near the top", {460, 40}, true, u"松开刷新", {"complete", "down"}},
  };
  for (const Case& k : cases) {
    refreshes.clear();
    auto c = pullList();
    double y = 10;
    scene.stage.press(150, y);
    for (size_t i = 0; i < k.stops.size(); ++i) {
      if (k.jump && i + 1 == k.stops.size()) {
        y = k.stops[i];
        moveLater(150, y);
      } else {
        slide(y, k.stops[i]);
      }
    }
    EXPECT_EQ(text(), k.text) << k.name;
    scene.stage.release(150, y);
    for (int f = 0; f < 3; ++f) frame();
    EXPECT_EQ(refreshes, k.refreshes) << k.name;
    c->destory();
    scene.root->removeChild(c.get());
  }
}

// Three containers in one another, each scrolling vertically and holding six rows under
// the next one: outer (400 high), middle (300) and inner (200), whose first row holds a
// button.
class NestedTest : public ScrollGestureTest {
 protected:
  void SetUp() override {
    ScrollGestureTest::SetUp();
    outer = scene.add<Container>(0, 0, 300, 400, 0xFFFFFF);
    middle = scene.add<Container>(0, 0, 300, 300, 0xFFFFFF, outer.get());
    inner = scene.add<Container>(0, 0, 300, 200, 0xFFFFFF, middle.get());
    for (Container* c : {outer.get(), middle.get(), inner.get()}) {
      c->setVerticalScrollEnabled(true);
      const double below = c == inner.get() ? 0 : c->getChildAt(0)->height();
      for (int i = 0; i < 6; ++i) scene.add(0, below + i * 100, 300, 100, kRowColors[i % 2], c);
      c->setScrollComplete(Value(makeFunction([this, c] { ++completes[c]; })));
    }
    button = scene.add(100, 20, 100, 60, 0x00FF00, row(*inner, 0));
    button->setClick(Value(makeFunction([this] { ++taps; })));
    scene.root->setMouseUp(Value(makeFunction([this] { ++rootUps; })));
  }
  void settle() {
    for (int f = 0; f < 100; ++f) frame();
  }
  // Taps the middle of the button with every container scrolled back to the top.
  void tapButton() {
    for (Container* c : {outer.get(), middle.get(), inner.get()}) c->positionChange(0, 0);
    const auto p = button->localToGlobal({50, 30});
    scene.stage.tap(p.x, p.y);
  }

  std::shared_ptr<Container> outer, middle, inner;
  std::shared_ptr<UIComponent> button;
  std::map<const Container*, int> completes;
  int taps = 0, rootUps = 0;
};

TEST_F(NestedTest, AllFollowTheMovesAndTheReleaseEndsEveryTracking) {
  scene.stage.press(150, 50);
  moveLater(150, 45);
  for (Container* c : {outer.get(), middle.get(), inner.get()})
    EXPECT_EQ(c->verticalScrollPosition(), 5);
  moveLater(150, 20);
  for (Container* c : {outer.get(), middle.get(), inner.get()}) {
    EXPECT_FALSE(c->mouseChildren());
    // Each measures the finger in its own space, which the scrolls around it moved.
    EXPECT_GT(c->verticalScrollPosition(), 5);
  }
  // The outer container now takes the finger: it alone follows and takes the release (the
  // inner one hears the release outside the button it was pressed on).
  const double middleAt = middle->verticalScrollPosition();
  moveLater(150, 10);
  EXPECT_EQ(middle->verticalScrollPosition(), middleAt);
  scene.stage.release(150, 10);
  EXPECT_EQ(rootUps, 0) << "no ancestor sees the release";
  EXPECT_TRUE(ticking(*outer));
  // The others stopped tracking at the release: their children take input again, and a
  // hover move no longer scrolls them.
  for (Container* c : {middle.get(), inner.get()}) {
    EXPECT_FALSE(ticking(*c));
    EXPECT_TRUE(c->mouseChildren());
  }
  scene.stage.hover(150, 150);
  EXPECT_EQ(middle->verticalScrollPosition(), middleAt);
  settle();
  EXPECT_EQ(completes[outer.get()], 1);
  EXPECT_EQ(completes[middle.get()], 0);
  EXPECT_EQ(completes[inner.get()], 0);
  EXPECT_TRUE(outer->mouseChildren());
  // The next tap inside the middle container lands on the button.
  tapButton();
  EXPECT_EQ(taps, 1);
}

TEST_F(NestedTest, AContainerThatTakesItsOwnReleaseEndsTheTrackingAroundIt) {
  // The outer container scrolls along x only, the middle one not at all; the inner one is
  // pressed on its own padding, so the release lands where the press did and no ancestor
  // hears of it.
  middle->setVerticalScrollEnabled(false);
  outer->setVerticalScrollEnabled(false);
  outer->setHorizontalScrollEnabled(true);
  auto wide = std::make_shared<UIComponent>();
  wide->setX(500);
  outer->addChild(wide);
  ASSERT_EQ(outer->horizontalMaxScrollPosition(), 350);
  inner->setTop(20);
  inner->refresh();
  scene.stage.press(150, 10);
  moveLater(150, 40);
  EXPECT_EQ(inner->verticalScrollPosition(), -7.5);
  EXPECT_TRUE(outer->mouseChildren());
  scene.stage.release(150, 40);
  EXPECT_TRUE(ticking(*inner));
  EXPECT_EQ(rootUps, 0);
  // A hover along x would scroll the outer container if it were still tracking.
  scene.stage.hover(100, 150);
  EXPECT_EQ(outer->horizontalScrollPosition(), 0);
  settle();
  EXPECT_EQ(completes[inner.get()], 1);
  EXPECT_EQ(completes[outer.get()], 0);
  EXPECT_TRUE(inner->mouseChildren());
}

TEST_F(ScrollGestureTest, WhileCanScrollIsOffNoScrollStartsYetAPressStopsAFling) {
  auto c = list(30);
  Container::canScroll = false;
  scene.stage.press(150, 350);
  moveLater(150, 250);
  scene.stage.release(150, 250);
  frame();
  EXPECT_EQ(c->verticalScrollPosition(), 0);
  EXPECT_EQ(completes, 0);

  Container::canScroll = true;
  scene.stage.press(150, 350);
  for (int i = 1; i <= 5; ++i) moveLater(150, 350 - 30 * i);
  scene.stage.release(150, 200);
  frame();
  const double flung = c->verticalScrollPosition();
  Container::canScroll = false;
  scene.stage.press(150, 200);
  EXPECT_FALSE(ticking(*c));
  moveLater(150, 100);
  scene.stage.release(150, 100);
  frame();
  EXPECT_EQ(c->verticalScrollPosition(), flung);
  EXPECT_EQ(completes, 0);
  // Nothing came to rest, so the children's input stays as the stopped scroll left it.
  EXPECT_FALSE(c->mouseChildren());
}

TEST_F(ScrollGestureTest, TeardownStopsAFlingAndAHandlerMayDropTheContainer) {
  auto c = list(30);
  scene.stage.press(150, 350);
  for (int i = 1; i <= 5; ++i) moveLater(150, 350 - 30 * i);
  scene.stage.release(150, 200);
  frame();
  c->destory();
  EXPECT_FALSE(ticking(*c));
  frame();
  EXPECT_EQ(completes, 0);

  // A scrollComplete handler that removes and tears down its own container.
  std::weak_ptr<Container> gone;
  {
    auto d = list(30);
    gone = d;
    d->setScrollComplete(Value(makeFunction([this](Value ui) {
      auto self = ui.as<Container>();
      scene.root->removeChild(self.get());
      self->destory();
      ++completes;
    })));
  }
  scene.stage.tap(150, 100);
  frame();
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(gone.expired());
}

// A row that counts how often it is painted.
class CountingRow : public UIComponent {
 public:
  void paintContent(platform::display::detail::PaintContext& context) const override {
    ++paints;
    UIComponent::paintContent(context);
  }
  mutable int paints = 0;
};

TEST_F(ScrollGestureTest, AFlingPaintsNoRowOutsideTheView) {
  auto group = scene.add<VGroup>(0, 0, 300, 400, 0xFFFFFF);
  group->setVerticalScrollEnabled(true);
  std::vector<std::shared_ptr<CountingRow>> rows;
  for (int i = 0; i < 100; ++i)
    rows.push_back(scene.add<CountingRow>(0, 0, 300, 50, kRowColors[i % 2], group.get()));
  scene.stage.render();
  scene.stage.press(150, 350);
  for (int i = 1; i <= 5; ++i) moveLater(150, 350 - 40 * i);
  scene.stage.release(150, 150);
  int frames = 0, painted = 0;
  while (group->hasEventListener(Event::ENTER_FRAME) && frames < 200) {
    for (const auto& row : rows) row->paints = 0;
    frame();
    scene.stage.render();
    ++frames;
    const double top = group->verticalScrollPosition();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->paints == 0) continue;
      ++painted;
      EXPECT_GT(rows[i]->y() + rows[i]->height(), top) << "row " << i << " frame " << frames;
      EXPECT_LT(rows[i]->y(), top + 400) << "row " << i << " frame " << frames;
    }
  }
  EXPECT_GT(frames, 10);
  EXPECT_GT(painted, frames);
  EXPECT_GT(group->verticalScrollPosition(), 1000);
}

}  // namespace
}  // namespace orvo::framework::component::test
