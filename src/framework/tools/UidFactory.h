#pragma once

#include <cstdint>

namespace orvo::framework::tools {

// A source of increasing integer ids: one counter per instance, starting at 1.
class UidFactory {
 public:
  constexpr UidFactory() = default;

  // The shared instance.
  static UidFactory globa;

  // Adds 1 to the counter and answers it: 2 first, then 3, 4, ... Past the 32-bit maximum it
  // wraps as the system's 32-bit integers do.
  int32_t auid();

 private:
  int32_t counter_ = 1;
};

}  // namespace orvo::framework::tools
