#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/loop/Clock.h"
#include "platform/loop/WakeSource.h"

namespace orvo::platform::loop {

class WakeQueue;
class Waker;

// The one thread's loop: per-frame ticks at the frame rate, timers, deferred calls and wake
// sources (what other threads report: network sockets that became ready, a decoder's
// frames), run one after the other. Work that is due runs in the order of its due time
// (ties: in the order it was scheduled); the deferred calls queued by a callback run right
// after that callback, before anything else. A turn runs the signalled wake sources first,
// then what is due. An error raised by a callback ends that callback only: it is written to
// the debug trace and the loop goes on (a repeating timer keeps repeating).
//
// The newest live loop is the current one (MainLoop::current()); the framework schedules
// through it. A backend drives the loop with real time (run, or runDue between its own
// waits), waiting until the next due work or until its Waker is woken, whichever comes
// first: there is no polling interval, and an idle loop sleeps. A test uses a VirtualClock
// and steps it with advance().
class MainLoop {
 public:
  using Callback = std::function<void()>;
  // Identifies a timer, a deferred call or a wake source; 0 is never used.
  using TaskId = uint64_t;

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

  // How a thread of a platform layer wakes the loop. The layer registers the callback that
  // takes its thread's reports (the loop owns it until removeWakeSource or the loop's end)
  // and hands the answered handle to its thread, which calls WakeSource::signal() whenever
  // it has something to report; the callback then runs on this loop's thread at its next
  // turn, waking the loop if it waits. The thread keeps its reports to itself (under its own
  // lock) until the callback takes them, and must not call into the loop otherwise.
  WakeSource addWakeSource(Callback callback);
  // Drops the source and its callback; false when there is none. Signals after this do
  // nothing.
  bool removeWakeSource(TaskId id);
  // The backend's way to end its wait when a source is signalled; null: none (the loop then
  // takes signals at its next turn). The backend clears it before it goes; once
  // setWaker(nullptr) returns, the old waker is not called any more.
  void setWaker(Waker* waker);
  // Whether a wake source has been signalled since the loop last ran the signalled ones.
  bool hasSignals() const;

  // Runs the signalled wake sources and what is due now, and answers the milliseconds until
  // the next due work (0 when some is due or signalled already, infinity when nothing is
  // scheduled).
  double runDue();
  // Steps a VirtualClock forward by `ms`, running each piece of due work at its own time, in
  // order, and the signalled wake sources before and after each. Raises std::logic_error on
  // any other clock.
  void advance(double ms);
  // Runs until quit(): runDue, then `wait(ms)`, which returns after at most ms, or earlier
  // when input arrives (the backend feeds it to the stage from there) or the backend's Waker
  // is woken.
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
  struct Source {
    TaskId id;
    Callback callback;
  };

  // The earliest due work at or before `limit`: a timer index, -1 for the frame, -2 for none.
  int nextDue(double limit) const;
  void runEntry(int entry, double now);
  void drainDeferred();
  void runSignalled();
  double untilNext(double now) const;

  Clock& clock_;
  std::vector<Timer> timers_;
  std::deque<Deferred> deferred_;
  std::vector<Source> sources_;
  // Shared with the WakeSource handles, which other threads hold.
  std::shared_ptr<WakeQueue> wakes_;
  Callback frame_;
  double frameRate_ = 60;
  double frameDue_ = 0;
  uint64_t frameOrder_ = 0;
  uint64_t nextOrder_ = 0;
  TaskId nextId_ = 0;
  bool running_ = false;
};

}  // namespace orvo::platform::loop
