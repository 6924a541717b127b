#pragma once

#include "platform/loop/Waker.h"

namespace orvo::platform::headless {

// The headless backend's Waker: a Linux eventfd that wake() makes readable (from any
// thread) and wait() blocks on. Wake-ups that come while nobody waits are kept for the next
// wait, which then returns at once.
class EventFdWaker : public loop::Waker {
 public:
  // Raises std::system_error when no eventfd can be had.
  EventFdWaker();
  ~EventFdWaker() override;
  EventFdWaker(const EventFdWaker&) = delete;
  EventFdWaker& operator=(const EventFdWaker&) = delete;

  void wake() override;
  // Waits at most `maxWaitMs` of real time (0: not at all, infinity: until woken) for a
  // wake-up; answers whether one came, and takes it (with every other kept one).
  bool wait(double maxWaitMs);

 private:
  int fd_ = -1;
};

}  // namespace orvo::platform::headless
