#pragma once

#include <cstddef>

namespace amf3test {

// Watches the allocations made through operator new on the thread that made it, while it
// lives (the test program replaces the global operator new for this). Not nestable.
class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest single request seen so far, in bytes.
  size_t largest() const;
  // All bytes requested so far, whatever was freed since.
  size_t total() const;
};

}  // namespace amf3test
