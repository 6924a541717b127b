#pragma once

#include <cstdint>

namespace orvo::server {

// Where the server reads durations from; tests put a clock of their own in its place.
class ServerClock {
 public:
  virtual ~ServerClock() = default;
  // Milliseconds on a clock that never goes back (its start is arbitrary).
  virtual int64_t monotonicMs() const = 0;

  // The steady clock of the system.
  static const ServerClock& system();
};

}  // namespace orvo::server
