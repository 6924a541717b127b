#include "platform/headless/EventFdWaker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace orvo::platform::headless {

namespace {
using Steady = std::chrono::steady_clock;
}  // namespace

EventFdWaker::EventFdWaker() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

EventFdWaker::~EventFdWaker() { ::close(fd_); }

void EventFdWaker::wake() {
  const uint64_t one = 1;
  // Only a counter at its maximum refuses (EAGAIN), and that one is readable already.
  [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}

bool EventFdWaker::wait(double maxWaitMs) {
  const bool forever = std::isinf(maxWaitMs) && maxWaitMs > 0;
  const double limitMs = maxWaitMs > 0 && !forever ? maxWaitMs : 0;  // NaN too
  const auto end = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                       std::chrono::duration<double, std::milli>(limitMs));
  for (;;) {
    int timeout = -1;
    if (!forever) {
      const auto left = std::chrono::duration<double, std::milli>(end - Steady::now()).count();
      // Rounded up: waking before the time is up would only turn the loop round idle.
      timeout = left > 0 ? int(std::min(std::ceil(left), 2147483647.0)) : 0;
    }
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout);
    if (ready > 0) {
      uint64_t count = 0;
      return ::read(fd_, &count, sizeof count) == sizeof count;
    }
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace orvo::platform::headless
