/*
 * Exercises a stage on its own, the shared screen facts, and a host that draws a stage and drives
 * it from a main loop. The stage tests call setters directly and count the events that come back.
 * The host tests build a virtual clock, then a loop on it, then a host on the loop, so frames come
 * from loop.advance() and not from real time. Rendering is separate from frames: render() is
 * called by hand and returns the areas it redrew.
 */
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PixelProbe.h"
#include "platform/display/Screen.h"
#include "platform/display/Sprite.h"
#include "platform/display/StageHost.h"
#include "platform/input/Event.h"
#include "platform/input/FullScreenEvent.h"
#include "platform/loop/VirtualClock.h"

using namespace orvo::platform::display;
using orvo::platform::input::Event;
using orvo::platform::input::FullScreenEvent;
using orvo::platform::loop::MainLoop;
using orvo::platform::loop::VirtualClock;

namespace {

TEST(Stage, ResizeDispatchesOncePerChange) {
  auto stage = std::make_shared<Stage>(720, 1280);
  int resizes = 0;
  stage->addEventListener(Event::RESIZE, [&](Event&) {
    ++resizes;
    EXPECT_EQ(stage->stageWidth(), 1080);  // the new size is in place when it is heard
  });
  stage->resize(1080, 1920);
  // Asking for the size the stage already has must stay silent, so the count is still 1 after two
  // calls.
  stage->resize(1080, 1920);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(stage->stageHeight(), 1920);
  // Sizes below 1 are raised to 1, so both 0 and -5 come out as 1.
  auto tiny = std::make_shared<Stage>(0, -5);
  EXPECT_EQ(tiny->stageWidth(), 1);
  EXPECT_EQ(tiny->stageHeight(), 1);
}

TEST(Stage, FullScreenGoesThroughTheBackendWhenOneListens) {
  auto stage = std::make_shared<Stage>(100, 100);
  std::vector<bool> heard;
  stage->addEventListener(FullScreenEvent::FULL_SCREEN, [&](Event& e) {
    heard.push_back(static_cast<FullScreenEvent&>(e).fullScreen());
  });
  stage->setDisplayState(DisplayState::FullScreen);  // no backend: at once
  // Repeating the current state dispatches nothing, which is why heard holds a single true.
  stage->setDisplayState(DisplayState::FullScreen);
  EXPECT_EQ(heard, (std::vector<bool>{true}));

  std::vector<DisplayState> asked;
  // With a handler installed, setDisplayState() only passes the request on. The state and the
  // event wait until displayStateChanged() reports what the window did.
  stage->setDisplayStateHandler([&](DisplayState s) { asked.push_back(s); });
  stage->setDisplayState(DisplayState::Normal);
  EXPECT_EQ(stage->displayState(), DisplayState::FullScreen);  // the window has not changed yet
  stage->displayStateChanged(DisplayState::Normal);
  EXPECT_EQ(asked, (std::vector<DisplayState>{DisplayState::Normal}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(Stage, CursorNamesAndFacts) {
  auto stage = std::make_shared<Stage>(100, 100);
  EXPECT_EQ(stage->cursor(), u"auto");
  stage->setCursor(u"leftTop_rightBottom");
  EXPECT_EQ(stage->cursor(), u"leftTop_rightBottom");
  stage->setCursor(u"");
  EXPECT_EQ(stage->cursor(), u"auto");
  stage->setCursorVisible(false);
  EXPECT_FALSE(stage->cursorVisible());

  EXPECT_TRUE(Screen::isDesktop());  // the tests run on a Linux desktop
  double dpi = Screen::dpi();
  Screen::setFacts(-1, 0, -7);  // nonsense leaves the facts alone
  EXPECT_EQ(Screen::dpi(), dpi);
  Screen::setFacts(401, 1242, 2208);
  EXPECT_EQ(Screen::dpi(), 401);
  EXPECT_EQ(Screen::resolutionX(), 1242);
  // The facts are static, so the values set last stay in force for whatever runs later in the same
  // process.
  Screen::setFacts(96, 1920, 1080);
  Stage::requestMemoryReclaim();
}

TEST(StageHost, FramesBroadcastAtTheStagesFrameRate) {
  VirtualClock clock;
  MainLoop loop(clock);
  StageHost host(200, 100, loop);
  auto sprite = std::make_shared<Sprite>();
  host.stage().addChild(sprite);
  int frames = 0, afterFrames = 0;
  sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  host.setFrameListener([&] {
    ++afterFrames;
    EXPECT_EQ(frames, afterFrames);  // the listener runs after the frame's events
  });
  // One virtual second at the starting rate gives 60 frames. The next second at 30 adds 30 more,
  // for 90 in total.
  loop.advance(1000);
  EXPECT_EQ(frames, 60);
  // The rate set on the stage has to reach the loop, since the loop is what times the frames.
  host.stage().setFrameRate(30);
  EXPECT_EQ(loop.frameRate(), 30);
  loop.advance(1000);
  EXPECT_EQ(frames, 90);
  EXPECT_EQ(afterFrames, 90);
}

TEST(StageHost, RendersOnlyChangesAndEverythingAfterAResize) {
  VirtualClock clock;
  MainLoop loop(clock);
  StageHost host(200, 100, loop);
  host.stage().setColor(0x00FF00);
  auto box = std::make_shared<Sprite>();
  box->graphics().beginFill(0xFF0000);
  box->graphics().drawRect(0, 0, 10, 10);
  host.stage().addChild(box);

  // Nothing has been drawn yet, so the first render covers the whole surface. The second render
  // finds no change and returns an empty list.
  EXPECT_EQ(host.render(), (std::vector<PixelRect>{{0, 0, 200, 100}}));
  EXPECT_TRUE(colorNear(host.surface().getPixel(150, 50), 0xFF00FF00, 0));
  EXPECT_TRUE(host.render().empty());
  // The box moves from x 0..9 to x 100..109. Pixel (105, 5) must turn red, and (5, 5) must go back
  // to the stage colour, which proves the old place was repainted.
  box->setX(100);
  auto dirty = host.render();
  ASSERT_EQ(dirty.size(), 2u);  // where it was and where it is
  EXPECT_TRUE(colorNear(host.surface().getPixel(105, 5), 0xFFFF0000, 0));
  EXPECT_TRUE(colorNear(host.surface().getPixel(5, 5), 0xFF00FF00, 0));
  // The box itself has not changed, yet the new surface has no earlier picture to build on, so all
  // of it is redrawn.
  host.resize(300, 50);
  EXPECT_EQ(host.surface().width(), 300);
  EXPECT_EQ(host.render(), (std::vector<PixelRect>{{0, 0, 300, 50}}));
}

}  // namespace
