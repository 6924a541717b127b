#include "platform/net/SocketWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"

using namespace orvo::platform;
using Steady = std::chrono::steady_clock;

// curl's deadline as the watcher reports it: when the last deadline set comes, and never for
// one set earlier and put off or dropped since.
TEST(SocketWatcherTest, ReportsOnlyTheDeadlineCurlWantsNow) {
  struct Case {
    const char* what;
    std::vector<long> deadlines;  // set one after the other, in milliseconds from then
    double reportAfterMs;         // negative: no report at all
  };
  const Case cases[] = {
      {"at once", {0}, 0},
      {"brought forward", {5000, 150}, 150},
      {"put off", {100, 350}, 350},
      {"dropped", {100, -1}, -1},
      {"dropped, then set later", {100, -1, 350}, 350},
  };
  for (const Case& c : cases) {
    loop::SystemClock clock;
    loop::MainLoop loop(clock);
    bool woken = false;
    loop::WakeSource wake = loop.addWakeSource([&] { woken = true; });
    net::SocketWatcher watcher(wake);
    for (long ms : c.deadlines) watcher.setDeadline(ms);
    const auto start = Steady::now();
    const double limitMs = c.reportAfterMs < 0 ? 500 : c.reportAfterMs + 1000;
    double wokenAfter = -1;
    while (wokenAfter < 0) {
      const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
      if (ms > limitMs) break;
      loop.runDue();
      if (woken) wokenAfter = ms;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (c.reportAfterMs < 0) {
      EXPECT_LT(wokenAfter, 0) << c.what;
      EXPECT_FALSE(watcher.take().deadline) << c.what;
      continue;
    }
    ASSERT_GE(wokenAfter, 0) << c.what;
    EXPECT_GE(wokenAfter, c.reportAfterMs - 20) << c.what;
    EXPECT_LT(wokenAfter, c.reportAfterMs + 500) << c.what;
    EXPECT_TRUE(watcher.take().deadline) << c.what;
  }
}
