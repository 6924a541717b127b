#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "platform/loop/Clock.h"

namespace orvo::platform::loop {

// The one thread's loop: per-frame ticks at the frame rate, timers, deferred calls and
// pollers (network completions), run one after the other. Work that is due runs in the order
// of its due time (ties: in the order it was scheduled); the deferred calls queued by a
// callback run right after that callback, before anything else. An error raised by a
// callback ends that callback only: it is written to the debug trace and the loop goes on
// (a repeating timer keeps repeating).
//
// The newest live loop is the current one (MainLoop::current()); the framework schedules
// through it. A backend drives the loop with real time (run, or runDue between its own
// waits); a test uses a VirtualClock and steps it with advance().
class MainLoop {
 public:
  using Callback = std::function<void()>;
  // Identifies a timer, a deferred call or a poller; 0 is never used.
  using TaskId = uint64_t;

  // Without pollers the loop may sleep until the next due work; with pollers it wakes at
  // least this often (milliseconds).
  static constexpr double kPollIntervalMs = 10;

  explicit MainLoop(Clock& clock);
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The newest loop still alive, or null.
  static MainLoop* current();
  // The current loop's monotonic and wall times (the device's when no loop exists).
  static double monotonicNow();
  static double wallNow();

  Clock& clock() const { return clock_; }
  double now() const { return clock_.monotonicMs(); }

  // Calls `callback` after `delayMs` (at least 1 ms), then every `delayMs` again until it has
  // run `repeatCount` times (0: until cancelled). A late real-time timer does not catch up.
  TaskId addTimer(double delayMs, int repeatCount, Callback callback);
  // Calls `callback` once, as soon as the current callback has finished (or at the next turn).
  TaskId callLater(Callback callback);
  // Stops a timer or deferred call that has not finished; false when there is none.
  bool cancel(TaskId id);
  bool isPending(TaskId id) const;

  // Frames per second of the per-frame tick (clamped to 0.01 .. 1000; NaN ignored). A change
  // takes effect from now on.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);
  // The per-frame tick; none runs while it is empty.
  void setFrameHandler(Callback tick);

  // Calls `poll` at every turn of the loop (network completions).
  TaskId addPoller(Callback poll);
  bool removePoller(TaskId id);

  // Runs what is due now and answers the milliseconds until the next due work (0 when some
  // is due already, infinity when nothing is scheduled).
  double runDue();
  // Steps a VirtualClock forward by `ms`, running each piece of due work at its own time, in
  // order. Raises std::logic_error on any other clock.
  void advance(double ms);
  // Runs until quit(): runDue, then `wait(ms)`, which returns after at most ms (or earlier,
  // when input arrives; the backend feeds it to the stage from there).
  void run(const std::function<void(double maxWaitMs)>& wait);
  void quit() { running_ = false; }

 private:
  struct Timer {
    TaskId id;
    double due;
    double delay;
    int remaining;  // 0: forever
    uint64_t order;
    Callback callback;
  };
  struct Deferred {
    TaskId id;
    Callback callback;
  };
  struct Poller {
    TaskId id;
    Callback callback;
  };

  // The earliest due work at or before `limit`: a timer index, -1 for the frame, -2 for none.
  int nextDue(double limit) const;
  void runEntry(int entry, double now);
  void drainDeferred();
  void runPollers();
  double untilNext(double now) const;

  Clock& clock_;
  std::vector<Timer> timers_;
  std::deque<Deferred> deferred_;
  std::vector<Poller> pollers_;
  Callback frame_;
  double frameRate_ = 60;
  double frameDue_ = 0;
  uint64_t frameOrder_ = 0;
  uint64_t nextOrder_ = 0;
  TaskId nextId_ = 0;
  bool running_ = false;
};

}  // namespace orvo::platform::loop
