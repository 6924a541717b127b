#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace orvo::platform::loop {

class WakeQueue;

// The handle a thread of a platform layer holds on one wake source of a main loop (see
// MainLoop::addWakeSource). Copies name the same source and may live on any thread. A layer
// with a worker of its own reports through it as the HTTP client's socket watcher does:
//
//   // on the loop's thread: the callback takes what the worker has queued
//   WakeSource wake = loop.addWakeSource([worker] { worker->deliver(); });
//   worker->start(wake);
//   // on the worker's thread, after it has queued a result under its own lock
//   wake.signal();
//   // on the loop's thread, to stop: end and join the worker, then
//   loop.removeWakeSource(wake.id());
//
// The callback runs at the loop's next turn, at once when the loop is waiting: the loop's
// backend (SDL, headless) ends its wait through its Waker.
class WakeSource {
 public:
  WakeSource() = default;

  // Safe from any thread and never blocks. Asks the loop to run the source's callback on the
  // loop's thread: at the loop's next turn, which comes at once when the loop is waiting.
  // Signals given before that turn are answered by one run, so the callback takes everything
  // its thread has to report. Nothing once the source is removed or its loop is gone, or for
  // a handle that names no source.
  void signal() const;
  // 0 for a handle that names no source.
  uint64_t id() const { return id_; }

 private:
  friend class MainLoop;
  WakeSource(std::shared_ptr<WakeQueue> queue, uint64_t id) : queue_(std::move(queue)), id_(id) {}

  std::shared_ptr<WakeQueue> queue_;
  uint64_t id_ = 0;
};

}  // namespace orvo::platform::loop
