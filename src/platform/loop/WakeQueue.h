#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace orvo::platform::loop {

class Waker;

// The one part of a main loop that other threads touch: which wake sources are live, which
// have been signalled since the loop last looked, and the backend's Waker. Every member is
// safe from any thread. The loop owns it together with the WakeSource handles it hands out,
// so a handle that outlives its loop signals a closed queue, which does nothing.
class WakeQueue {
 public:
  void add(uint64_t id);
  // Forgets the source, signalled or not.
  void remove(uint64_t id);
  // Marks a live source as signalled; the first signal after a take() wakes the loop.
  void signal(uint64_t id);
  // The sources signalled since the last take, in the order of their first signal; clears them.
  std::vector<uint64_t> take();
  bool pending() const;
  // Once this returns, the previous waker is not called any more.
  void setWaker(Waker* waker);
  // The loop is going: from now on signals do nothing and no waker is called.
  void close();

 private:
  mutable std::mutex mutex_;
  std::vector<uint64_t> live_;
  std::vector<uint64_t> signalled_;
  Waker* waker_ = nullptr;
  bool closed_ = false;
};

}  // namespace orvo::platform::loop
