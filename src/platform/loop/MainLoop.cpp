/*
 * Runs one thread's work from three lists plus a frame tick, and tells the caller how long it may
 * sleep. A turn drains the deferred calls, runs the signalled sources, then asks nextDue for the
 * earliest timer or frame until none is left, with runEntry rescheduling each before its callback
 * runs. Equal due times are settled by a counter raised at each scheduling; ids come from a
 * separate one. Signals from other threads arrive through the shared wake queue, while the lists
 * themselves have no lock.
 */
#include "platform/loop/MainLoop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/loop/CallbackGuard.h"
#include "platform/loop/SystemClock.h"
#include "platform/loop/VirtualClock.h"
#include "platform/loop/WakeQueue.h"

namespace orvo::platform::loop {

namespace {

std::vector<MainLoop*>& liveLoops() {
  static std::vector<MainLoop*> loops;
  return loops;
}

const SystemClock& deviceClock() {
  // Created on first use, so without a loop the monotonic time counts from the first fallback to
  // this clock.
  static const SystemClock clock;
  return clock;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Frame times are sums of a fractional interval; this much rounding is forgiven.
constexpr double kFrameSlackMs = 1e-6;

}  // namespace

MainLoop::MainLoop(Clock& clock) : clock_(clock), wakes_(std::make_shared<WakeQueue>()) {
  frameDue_ = now() + 1000 / frameRate_;
  liveLoops().push_back(this);
}

MainLoop::~MainLoop() {
  // Before the sources' callbacks go (and with them the threads that signal).
  wakes_->close();
  // Erased by value, so loops may end in any order and the newest one left becomes current.
  std::erase(liveLoops(), this);
}

MainLoop* MainLoop::current() { return liveLoops().empty() ? nullptr : liveLoops().back(); }

double MainLoop::monotonicNow() {
  MainLoop* loop = current();
  return loop ? loop->now() : deviceClock().monotonicMs();
}

double MainLoop::wallNow() {
  MainLoop* loop = current();
  return loop ? loop->clock().wallMs() : deviceClock().wallMs();
}

MainLoop::TaskId MainLoop::addTimer(double delayMs, int repeatCount, Callback callback) {
  if (!callback) return 0;
  // A zero period would leave a repeating timer due again at once, and the loop in runDue would
  // not end.
  if (!(delayMs >= 1)) delayMs = 1;  // NaN too
  if (repeatCount < 0) repeatCount = 1;
  TaskId id = ++nextId_;
  timers_.push_back({id, now() + delayMs, delayMs, repeatCount, ++nextOrder_, std::move(callback)});
  return id;
}

MainLoop::TaskId MainLoop::callLater(Callback callback) {
  if (!callback) return 0;
  TaskId id = ++nextId_;
  deferred_.push_back({id, std::move(callback)});
  return id;
}

// A call already taken off its list, such as a timer on its last run, is no longer found here.
// Wake sources are not searched.
bool MainLoop::cancel(TaskId id) {
  auto t =
      std::find_if(timers_.begin(), timers_.end(), [id](const Timer& x) { return x.id == id; });
  if (t != timers_.end()) {
    timers_.erase(t);
    return true;
  }
  auto d = std::find_if(deferred_.begin(), deferred_.end(),
                        [id](const Deferred& x) { return x.id == id; });
  if (d != deferred_.end()) {
    deferred_.erase(d);
    return true;
  }
  return false;
}

bool MainLoop::isPending(TaskId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& x) { return x.id == id; }) ||
         std::any_of(deferred_.begin(), deferred_.end(),
                     [id](const Deferred& x) { return x.id == id; });
}

void MainLoop::setFrameRate(double fps) {
  if (std::isnan(fps)) return;
  frameRate_ = std::clamp(fps, 0.01, 1000.0);
  frameDue_ = now() + 1000 / frameRate_;
  frameOrder_ = ++nextOrder_;
}

void MainLoop::setFrameHandler(Callback tick) {
  // Only going from no handler to one restarts the interval; replacing a handler keeps the frame
  // already scheduled.
  if (!frame_ && tick) {
    frameDue_ = now() + 1000 / frameRate_;
    frameOrder_ = ++nextOrder_;
  }
  frame_ = std::move(tick);
}

WakeSource MainLoop::addWakeSource(Callback callback) {
  if (!callback) return {};
  TaskId id = ++nextId_;
  sources_.push_back({id, std::move(callback)});
  wakes_->add(id);
  return WakeSource(wakes_, id);
}

bool MainLoop::removeWakeSource(TaskId id) {
  // Leaves the queue first, which also drops a signal not yet taken.
  wakes_->remove(id);
  return std::erase_if(sources_, [id](const Source& s) { return s.id == id; }) > 0;
}

void MainLoop::setWaker(Waker* waker) { wakes_->setWaker(waker); }

bool MainLoop::hasSignals() const { return wakes_->pending(); }

int MainLoop::nextDue(double limit) const {
  int best = -2;
  double bestDue = kInfinity;
  uint64_t bestOrder = 0;
  for (size_t i = 0; i < timers_.size(); ++i) {
    const Timer& t = timers_[i];
    if (t.due > limit) continue;
    if (best == -2 || t.due < bestDue || (t.due == bestDue && t.order < bestOrder)) {
      best = static_cast<int>(i);
      bestDue = t.due;
      bestOrder = t.order;
    }
  }
  // The frame competes with the best timer under the same rule: earlier due time, then lower
  // order. Only the frame gets the rounding slack.
  if (frame_ && frameDue_ <= limit + kFrameSlackMs &&
      (best == -2 || frameDue_ < bestDue || (frameDue_ == bestDue && frameOrder_ < bestOrder)))
    best = -1;
  return best;
}

void MainLoop::runEntry(int entry, double now) {
  if (entry == -1) {
    const double interval = 1000 / frameRate_;
    // Adding to the due time rather than to now keeps the rhythm. With an interval of 20 and a
    // frame due at 100, running at 105 gives 120; running at 130 gives 150, since 120 has passed.
    frameDue_ += interval;
    if (frameDue_ <= now + kFrameSlackMs) frameDue_ = now + interval;  // late: no burst
    frameOrder_ = ++nextOrder_;
    Callback tick = frame_;
    CallbackGuard::run(u"error in a frame", tick);
    return;
  }
  // The timer is rescheduled (or dropped) before it runs, so that it may cancel itself.
  Timer& t = timers_[entry];
  // Copied because the erase below destroys the timer, and the callback itself may add or cancel
  // timers and so move the list's elements.
  Callback callback = t.callback;
  if (t.remaining == 1) {
    timers_.erase(timers_.begin() + entry);
  } else {
    // A count of 0 is left alone, so it never reaches 1 and the timer repeats until cancelled.
    if (t.remaining > 1) --t.remaining;
    t.due += t.delay;
    if (t.due <= now) t.due = now + t.delay;  // late: no catching up
    t.order = ++nextOrder_;
  }
  CallbackGuard::run(u"error in a timer", callback);
}

void MainLoop::drainDeferred() {
  // Calls queued while these run wait for the next drain.
  for (size_t n = deferred_.size(); n > 0 && !deferred_.empty(); --n) {
    // Moved out before it runs, since the callback may queue or cancel other calls.
    Deferred d = std::move(deferred_.front());
    deferred_.pop_front();
    CallbackGuard::run(u"error in a deferred call", d.callback);
  }
}

void MainLoop::runSignalled() {
  // The whole batch is taken at once; a source signalled again meanwhile waits for the next batch.
  for (TaskId id : wakes_->take()) {
    auto s = std::find_if(sources_.begin(), sources_.end(),
                          [id](const Source& x) { return x.id == id; });
    if (s == sources_.end()) continue;  // removed by an earlier callback
    // A copy: the callback may remove its own source.
    Callback callback = s->callback;
    CallbackGuard::run(u"error in a wake source", callback);
    drainDeferred();
  }
}

double MainLoop::untilNext(double now) const {
  if (!deferred_.empty() || hasSignals()) return 0;
  double next = kInfinity;
  for (const Timer& t : timers_) next = std::min(next, t.due);
  if (frame_) next = std::min(next, frameDue_);
  // Overdue work gives 0 rather than a negative wait, and with nothing scheduled infinity stays
  // infinity.
  return std::max(0.0, next - now);
}

double MainLoop::runDue() {
  drainDeferred();
  runSignalled();
  // The time is fixed for the turn. Whatever runs is rescheduled past it, so slow callbacks cannot
  // keep the turn going forever.
  const double t = now();
  for (int e = nextDue(t); e != -2; e = nextDue(t)) {
    runEntry(e, t);
    drainDeferred();
  }
  return untilNext(now());
}

void MainLoop::advance(double ms) {
  auto* virtualClock = dynamic_cast<VirtualClock*>(&clock_);
  if (!virtualClock) throw std::logic_error("only a virtual clock can be stepped");
  if (!(ms > 0)) ms = 0;
  const double target = virtualClock->monotonicMs() + ms;
  drainDeferred();
  runSignalled();
  // From time 0, advance(100) with only a repeating 30 ms timer runs it at 30, 60 and 90, leaves
  // it due at 120 and ends with the clock at 100.
  for (int e = nextDue(target); e != -2; e = nextDue(target)) {
    const double due = std::min(target, e == -1 ? frameDue_ : timers_[e].due);
    virtualClock->moveTo(due);
    runEntry(e, virtualClock->monotonicMs());
    drainDeferred();
    runSignalled();
  }
  virtualClock->moveTo(target);
  drainDeferred();
}

void MainLoop::run(const std::function<void(double maxWaitMs)>& wait) {
  running_ = true;
  while (running_) {
    double w = runDue();
    // A callback may have called quit(), and waiting then could block with no work to come.
    if (!running_) break;
    if (wait) wait(w);
  }
}

}  // namespace orvo::platform::loop
