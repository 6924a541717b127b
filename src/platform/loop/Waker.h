#pragma once

namespace orvo::platform::loop {

// How a backend ends the wait of its loop early. A loop calls wake() when one of its wake
// sources is signalled while none was pending, from whichever thread signalled; the backend
// then returns from its wait (the window system's event wait, a poll on an eventfd) so that
// the loop turns at once. wake() must be safe from any thread and must not block; a wake-up
// that finds the loop busy makes its next wait return at once.
class Waker {
 public:
  virtual ~Waker();
  virtual void wake() = 0;
};

}  // namespace orvo::platform::loop
