#include "platform/loop/MainLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/loop/SystemClock.h"
#include "platform/loop/VirtualClock.h"

using namespace orvo::platform::loop;
using orvo::platform::debug::TraceCapture;

namespace {

class LoopTest : public ::testing::Test {
 protected:
  // "what@time" entries.
  MainLoop::Callback note(std::string what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(int(loop.now()))); };
  }

  VirtualClock clock;
  MainLoop loop{clock};
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(LoopTest, FramesTickAtTheFrameRate) {
  int frames = 0;
  loop.setFrameHandler([&] { ++frames; });
  loop.advance(1000);
  EXPECT_EQ(frames, 60);
  loop.setFrameRate(24);
  loop.advance(1000);
  EXPECT_EQ(frames, 84);
  loop.setFrameHandler(nullptr);
  loop.advance(1000);
  EXPECT_EQ(frames, 84);
  loop.setFrameRate(0);  // clamped, never zero
  EXPECT_GT(loop.frameRate(), 0);
}

TEST_F(LoopTest, TimersRepeatAndRunInTimeOrderWithFrames) {
  loop.setFrameRate(10);  // frames at 100, 200, ...
  loop.setFrameHandler(note("frame"));
  loop.addTimer(150, 2, note("twice"));
  loop.addTimer(100, 1, note("once"));  // due with the first frame, scheduled after it
  loop.advance(320);
  // At 300 both are due: the timer was rescheduled (at 150) before the frame (at 200).
  EXPECT_EQ(log,
            (Log{"frame@100", "once@100", "twice@150", "frame@200", "twice@300", "frame@300"}));
  EXPECT_EQ(loop.now(), 320);
}

TEST_F(LoopTest, TimersCanBeCancelledEvenFromTheirOwnCallback) {
  int runs = 0;
  MainLoop::TaskId id = 0;
  id = loop.addTimer(10, 0, [&] {
    if (++runs == 3) loop.cancel(id);
  });
  auto other = loop.addTimer(5, 0, note("other"));
  EXPECT_TRUE(loop.isPending(other));
  EXPECT_TRUE(loop.cancel(other));
  EXPECT_FALSE(loop.cancel(other));
  loop.advance(100);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(loop.isPending(id));
  EXPECT_TRUE(log.empty());
}

TEST_F(LoopTest, DeferredCallsRunRightAfterTheCallbackThatQueuedThem) {
  loop.addTimer(10, 1, [&] {
    log.push_back("timer");
    loop.callLater(note("deferred"));
  });
  loop.addTimer(10, 1, note("second timer"));
  loop.callLater(note("first"));
  loop.advance(20);
  EXPECT_EQ(log, (Log{"first@0", "timer", "deferred@10", "second timer@10"}));
  // A call that queues itself runs once per turn, not forever.
  int turns = 0;
  std::function<void()> again = [&] {
    ++turns;
    loop.callLater(again);
  };
  loop.callLater(again);
  loop.advance(0);
  EXPECT_LE(turns, 2);
  EXPECT_EQ(loop.runDue(), 0);  // it is still waiting
}

TEST_F(LoopTest, AnErrorEndsOnlyThatCallback) {
  TraceCapture trace;
  int ticks = 0;
  loop.addTimer(10, 3, [&] {
    ++ticks;
    throw std::runtime_error("tick failed");
  });
  loop.callLater([] { throw std::runtime_error("deferred failed"); });
  loop.setFrameHandler([] { throw 42; });
  loop.addTimer(25, 1, note("still here"));
  loop.advance(40);
  EXPECT_EQ(ticks, 3);  // the failing timer keeps its schedule
  EXPECT_EQ(log, (Log{"still here@25"}));
  EXPECT_TRUE(trace.contains(u"error in a timer: tick failed"));
  EXPECT_TRUE(trace.contains(u"error in a deferred call: deferred failed"));
  EXPECT_TRUE(trace.contains(u"error in a frame: unknown error"));
}

TEST_F(LoopTest, RunDueAnswersTheWaitUntilTheNextWork) {
  EXPECT_EQ(loop.runDue(), std::numeric_limits<double>::infinity());
  loop.addTimer(30, 1, note("t"));
  EXPECT_EQ(loop.runDue(), 30);
  loop.addPoller([] {});
  EXPECT_EQ(loop.runDue(), MainLoop::kPollIntervalMs);
}

TEST_F(LoopTest, PollersRunAtEveryTurn) {
  int polls = 0;
  auto id = loop.addPoller([&] { ++polls; });
  loop.addTimer(10, 3, [] {});
  loop.advance(100);
  EXPECT_GE(polls, 4);
  EXPECT_TRUE(loop.removePoller(id));
  int before = polls;
  loop.advance(100);
  EXPECT_EQ(polls, before);
}

TEST_F(LoopTest, VirtualTimeKeepsDurationsApartFromTheWallClock) {
  double wall0 = clock.wallMs();
  EXPECT_EQ(wall0, VirtualClock::kDefaultWallStart);
  loop.advance(1500);
  EXPECT_EQ(MainLoop::monotonicNow(), 1500);
  EXPECT_EQ(MainLoop::wallNow(), wall0 + 1500);
  clock.setWallMs(wall0 - 3600000);  // the user sets the clock back an hour
  EXPECT_EQ(MainLoop::monotonicNow(), 1500);
  loop.advance(10);
  EXPECT_EQ(MainLoop::wallNow(), wall0 - 3600000 + 10);
  loop.advance(-5);  // time never goes back
  loop.advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(loop.now(), 1510);
}

TEST(MainLoop, TheNewestLiveLoopIsCurrent) {
  EXPECT_EQ(MainLoop::current(), nullptr);
  EXPECT_GE(MainLoop::monotonicNow(), 0);  // the device's clock without a loop
  VirtualClock a, b;
  {
    MainLoop outer(a);
    EXPECT_EQ(MainLoop::current(), &outer);
    {
      MainLoop inner(b);
      EXPECT_EQ(MainLoop::current(), &inner);
    }
    EXPECT_EQ(MainLoop::current(), &outer);
  }
  EXPECT_EQ(MainLoop::current(), nullptr);
}

TEST(MainLoop, RealTimeRunsUntilQuitAndCannotBeStepped) {
  SystemClock clock;
  MainLoop loop(clock);
  EXPECT_THROW(loop.advance(10), std::logic_error);
  int ticks = 0;
  loop.addTimer(1, 0, [&] {
    if (++ticks == 3) loop.quit();
  });
  double waited = 0;
  loop.run([&](double ms) {
    waited += ms;
    EXPECT_LE(ms, 1.0);
    // A backend would block on its window's events here.
    double until = clock.monotonicMs() + ms;
    while (clock.monotonicMs() < until) {
    }
  });
  EXPECT_EQ(ticks, 3);
}

}  // namespace
