#include "platform/loop/MainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/debug/Trace.h"
#include "platform/loop/SystemClock.h"
#include "platform/loop/VirtualClock.h"
#include "platform/loop/WakeSource.h"
#include "platform/loop/Waker.h"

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
  // A source that has nothing to report does not make the loop wake: there is no polling.
  WakeSource source = loop.addWakeSource(note("woken"));
  EXPECT_EQ(loop.runDue(), 30);
  source.signal();
  EXPECT_TRUE(loop.hasSignals());
  EXPECT_EQ(loop.runDue(), 30);  // ran it
  EXPECT_FALSE(loop.hasSignals());
  EXPECT_EQ(log, (Log{"woken@0"}));
}

// Counts the wake-ups a loop asks of its backend.
struct CountingWaker : Waker {
  void wake() override { ++wakes; }
  std::atomic<int> wakes{0};
};

TEST_F(LoopTest, SignalsFromOtherThreadsRunTheirSourceOnceOnTheLoopsThread) {
  CountingWaker waker;
  loop.setWaker(&waker);
  std::vector<std::thread::id> ranOn;
  WakeSource source = loop.addWakeSource([&] { ranOn.push_back(std::this_thread::get_id()); });
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([source] {
      for (int n = 0; n < 100; ++n) source.signal();
    });
  for (auto& t : threads) t.join();
  // One wake-up for the first signal; the others join it.
  EXPECT_EQ(waker.wakes, 1);
  EXPECT_TRUE(ranOn.empty()) << "nothing runs before the loop turns";
  loop.advance(0);
  ASSERT_EQ(ranOn.size(), 1u);
  EXPECT_EQ(ranOn[0], std::this_thread::get_id());

  // Taken: the next signal wakes the backend again.
  source.signal();
  EXPECT_EQ(waker.wakes, 2);
  loop.setWaker(nullptr);
  source.signal();  // already pending: no second run, and no waker to call
  loop.runDue();
  EXPECT_EQ(ranOn.size(), 2u);

  // A waker set while a signal waits is woken at once.
  source.signal();
  loop.setWaker(&waker);
  EXPECT_EQ(waker.wakes, 3);
  loop.setWaker(nullptr);
}

TEST_F(LoopTest, RemovedSourcesAndSourcesOfAGoneLoopIgnoreSignals) {
  int runs = 0;
  WakeSource removed = loop.addWakeSource([&] { ++runs; });
  removed.signal();
  EXPECT_TRUE(loop.removeWakeSource(removed.id()));
  EXPECT_FALSE(loop.removeWakeSource(removed.id()));
  EXPECT_FALSE(loop.hasSignals()) << "a pending signal goes with its source";
  removed.signal();
  loop.advance(10);
  EXPECT_EQ(runs, 0);

  WakeSource orphan;
  orphan.signal();  // names no source
  EXPECT_EQ(orphan.id(), 0u);
  EXPECT_EQ(loop.addWakeSource(nullptr).id(), 0u);
  {
    VirtualClock other;
    MainLoop gone(other);
    CountingWaker waker;
    gone.setWaker(&waker);
    orphan = gone.addWakeSource([&] { ++runs; });
  }
  orphan.signal();  // the loop and its waker are gone: nothing happens
  EXPECT_EQ(runs, 0);
}

TEST_F(LoopTest, ATurnRunsSignalledSourcesFirstAndTheirDeferredCallsRightAfter) {
  TraceCapture trace;
  loop.addTimer(10, 1, note("timer"));
  WakeSource failing = loop.addWakeSource([] { throw std::runtime_error("report lost"); });
  WakeSource reporting = loop.addWakeSource([&] {
    log.push_back("report");
    loop.callLater(note("after report"));
  });
  // A source may remove itself from its own callback.
  WakeSource once;
  once = loop.addWakeSource([&] {
    log.push_back("once");
    loop.removeWakeSource(once.id());
  });
  loop.advance(9);
  failing.signal();
  once.signal();
  reporting.signal();
  loop.advance(1);
  once.signal();
  loop.advance(1);
  EXPECT_EQ(log, (Log{"once", "report", "after report@9", "timer@10"}));
  EXPECT_TRUE(trace.contains(u"error in a wake source: report lost"));
}

TEST(MainLoop, AWaitingLoopWakesWhenAnotherThreadSignals) {
  // A backend's wait: sleeps until the time is up or its waker is woken.
  struct Backend : Waker {
    void wake() override {
      std::lock_guard lock(mutex);
      woken = true;
      ready.notify_all();
    }
    void wait(double ms) {
      std::unique_lock lock(mutex);
      ready.wait_for(lock, std::chrono::duration<double, std::milli>(ms), [&] { return woken; });
      woken = false;
    }
    std::mutex mutex;
    std::condition_variable ready;
    bool woken = false;
  } backend;
  SystemClock clock;
  MainLoop loop(clock);
  loop.setWaker(&backend);
  loop.addTimer(20000, 1, [&] { loop.quit(); });  // the test's limit
  double answeredAt = 0;
  WakeSource source = loop.addWakeSource([&] {
    answeredAt = clock.monotonicMs();
    loop.quit();
  });
  const double start = clock.monotonicMs();
  std::thread worker([source] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    source.signal();
  });
  loop.run([&](double ms) { backend.wait(ms); });
  worker.join();
  loop.setWaker(nullptr);
  ASSERT_GT(answeredAt, 0) << "the loop slept through the signal";
  EXPECT_GE(answeredAt - start, 45);
  EXPECT_LT(answeredAt - start, 5000);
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
