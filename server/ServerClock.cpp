/*
 * Reads milliseconds from the standard steady clock, through a single stateless instance that is
 * created on first use and shared by reference.
 */
#include "server/ServerClock.h"

#include <chrono>

namespace orvo::server {

namespace {

class SystemClock : public ServerClock {
 public:
  int64_t monotonicMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

const ServerClock& ServerClock::system() {
  static const SystemClock clock;
  return clock;
}

}  // namespace orvo::server
