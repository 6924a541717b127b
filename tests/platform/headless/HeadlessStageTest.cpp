/*
 * Drives a complete stage without a window: tests draw sprites, read pixels back, inject touches
 * and keys, and move time by hand. Events and timers run on the stage's own loop, whose virtual
 * clock moves during drag() and advance(). waitForWake() is different: it waits in real time for a
 * signal from another thread and leaves the virtual clock alone. The last test covers browser
 * requests, which are recorded in a static list.
 */
#include "platform/headless/HeadlessStage.h"

#include "platform/net/SystemBrowser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/input/Keyboard.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"

using namespace orvo::platform::display;
using namespace orvo::platform::input;
using orvo::platform::headless::HeadlessStage;
using orvo::platform::loop::MainLoop;

namespace {

// The rectangle is drawn at its stage position inside the sprite's graphics, so the sprite itself
// stays at 0, 0. Corners have a radius of 8, which matters to tests that read pixels near an edge.
std::shared_ptr<Sprite> button(HeadlessStage& h, Rectangle r, uint32_t color) {
  auto s = std::make_shared<Sprite>();
  s->graphics().beginFill(color);
  s->graphics().drawRoundRectComplex(r.x, r.y, r.width, r.height, 8, 8, 8, 8);
  h.stage().addChild(s);
  return s;
}

TEST(HeadlessStage, DrawsTheStageAndReadsPixelsBack) {
  HeadlessStage h(720, 1280);
  auto b = button(h, {100, 100, 200, 80}, 0x17B3ED);
  EXPECT_EQ(h.getPixel(200, 140), 0xFF17B3EDu);
  // The corner arc is centred on (108, 108) with radius 8. The middle of pixel (101, 101) is about
  // 9.2 away, so the white stage shows there.
  EXPECT_EQ(h.getPixel(101, 101), 0xFFFFFFFFu);  // the rounded corner
  // A point outside the stage reads as 0, which cannot be confused with the opaque white
  // background.
  EXPECT_EQ(h.getPixel(-1, 0), 0u);
  b->setAlpha(0.5);
  // Only the blue byte is compared: halfway between 0xED (237) and white's 255 is 246, give or
  // take 2 for rounding. The new alpha shows up without a separate render call.
  EXPECT_NEAR(int(h.getPixel(200, 140) & 0xFF), (0xED + 0xFF) / 2, 2);
}

TEST(HeadlessStage, WritesPngSnapshots) {
  HeadlessStage h(64, 32);
  button(h, {0, 0, 64, 32}, 0xFF0000);
  std::string path = ::testing::TempDir() + "headless-snapshot.png";
  ASSERT_TRUE(h.writePng(path));
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // The first signature byte is not a letter, so the text "PNG" starts at index 1.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::remove(path.c_str());
  EXPECT_FALSE(h.writePng("/nonexistent-dir/x.png"));
}

TEST(HeadlessStage, InjectedDragStepsTheVirtualClock) {
  HeadlessStage h(400, 400);
  auto a = button(h, {0, 0, 100, 100}, 0x00FF00);
  auto b = button(h, {200, 0, 100, 100}, 0x0000FF);
  std::vector<std::string> log;
  // Builds a listener that logs who heard which event and at what virtual time. Event names are
  // narrowed character by character, which works because they are plain ASCII.
  auto note = [&](const char* who, std::u16string_view type) {
    return [&log, &h, who, type](Event&) {
      log.push_back(std::string(who) + ":" + std::string(type.begin(), type.end()) + "@" +
                    std::to_string(int(h.loop().now())));
    };
  };
  a->addEventListener(TouchEvent::TOUCH_BEGIN, note("a", TouchEvent::TOUCH_BEGIN));
  a->addEventListener(MouseEvent::RELEASE_OUTSIDE, note("a", MouseEvent::RELEASE_OUTSIDE));
  b->addEventListener(TouchEvent::TOUCH_OVER, note("b", TouchEvent::TOUCH_OVER));
  b->addEventListener(TouchEvent::TOUCH_END, note("b", TouchEvent::TOUCH_END));
  b->addEventListener(MouseEvent::MOUSE_UP, note("b", MouseEvent::MOUSE_UP));
  // Four steps of 20 ms move x from 50 through 100, 150 and 200 to 250. The third step, at 60 ms,
  // lands on the left edge of b, so touchOver is logged there. The release comes with the last
  // step at 80 ms, and a hears releaseOutside because the press began on it.
  h.drag({50, 50}, {250, 50}, 4, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"a:touchBegin@0", "b:touchOver@60", "b:touchEnd@80",
                                           "b:mouseUp@80", "a:releaseOutside@80"}));
  int clicks = 0;
  b->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  h.tap(250, 50);
  EXPECT_EQ(clicks, 1);
}

TEST(HeadlessStage, KeysTimersAndFramesRunOnTheHeadlessLoop) {
  HeadlessStage h(100, 100);
  EXPECT_EQ(MainLoop::current(), &h.loop());
  std::vector<uint32_t> keys;
  h.stage().addEventListener(KeyboardEvent::KEY_UP, [&](Event& e) {
    keys.push_back(static_cast<KeyboardEvent&>(e).keyCode());
    // Preventing the default is what makes key() return false. The ENTER press below returns true
    // because this listener hears KEY_UP only, and for the same reason ENTER is not in keys.
    e.preventDefault();
  });
  EXPECT_FALSE(h.key(Keyboard::BACK));
  EXPECT_TRUE(h.keyDown(Keyboard::ENTER, 13));
  EXPECT_EQ(keys, (std::vector<uint32_t>{Keyboard::BACK}));

  int frames = 0, timers = 0;
  h.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  // The timer fires at each 100 ms for as long as the loop advances, five times in 500 ms, so a
  // repeat count of 0 sets no end. The same 500 ms hold 30 frames at 60 per second.
  h.loop().addTimer(100, 0, [&] { ++timers; });
  h.advance(500);
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(timers, 5);
}

TEST(HeadlessStage, AnotherThreadsSignalEndsTheWaitWithTheVirtualClockStill) {
  using Steady = std::chrono::steady_clock;
  auto msSince = [](Steady::time_point t) {
    return std::chrono::duration<double, std::milli>(Steady::now() - t).count();
  };
  HeadlessStage stage(100, 100);
  int reports = 0;
  orvo::platform::loop::WakeSource source = stage.loop().addWakeSource([&] { ++reports; });

  // Nothing signalled: the whole wait passes.
  auto start = Steady::now();
  EXPECT_FALSE(stage.waitForWake(60));
  // The bound is 5 ms below the requested 60 to allow for timer rounding.
  EXPECT_GE(msSince(start), 55);

  start = Steady::now();
  // The worker captures its own copy of the source and signals after 40 ms of real time. The wait
  // allows 10 seconds, so finishing in under 5 shows that the signal ended it and not the timeout.
  std::thread worker([source] {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    source.signal();
  });
  EXPECT_TRUE(stage.waitForWake(10000));
  worker.join();
  EXPECT_EQ(reports, 1);
  EXPECT_LT(msSince(start), 5000) << "the wait did not end at the signal";

  // A signal taken by advance() leaves a spent wake-up behind, which does not end a wait.
  source.signal();
  stage.advance(16);
  EXPECT_EQ(reports, 2);
  start = Steady::now();
  EXPECT_FALSE(stage.waitForWake(60));
  EXPECT_GE(msSince(start), 55);
  // A signal given before the call runs at once.
  source.signal();
  EXPECT_TRUE(stage.waitForWake(10000));
  EXPECT_EQ(reports, 3);
  // Only advance(16) moved the virtual clock; all the real-time waits left it where it was.
  EXPECT_EQ(stage.clock().monotonicMs(), 16);
}

}  // namespace

namespace orvo::platform::headless {
namespace {

TEST(HeadlessStage, RecordsAddressesInsteadOfOpeningABrowser) {
  HeadlessStage stage(100, 100);
  // The recorded list is static, so it is cleared before the test to get a count of exactly 1, and
  // again afterwards to leave nothing for other tests.
  net::SystemBrowser::clearRecorded();
  EXPECT_TRUE(net::SystemBrowser::open("http://127.0.0.1:8686/Teacher.apk"));
  ASSERT_EQ(net::SystemBrowser::recorded().size(), 1u);
  EXPECT_EQ(net::SystemBrowser::recorded()[0], "http://127.0.0.1:8686/Teacher.apk");
  net::SystemBrowser::clearRecorded();
}

}  // namespace
}  // namespace orvo::platform::headless
