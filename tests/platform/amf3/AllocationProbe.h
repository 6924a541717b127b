#pragma once

#include <cstddef>

namespace amf3test {

// Watches the size of single allocations made through operator new while it lives (the
// test program replaces the global operator new for this). Not nestable.
class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // The largest single request seen so far, in bytes.
  size_t largest() const;
};

}  // namespace amf3test
