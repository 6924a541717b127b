#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gTracking{false};
std::atomic<size_t> gLargest{0};
}  // namespace

void* operator new(size_t n) {
  if (gTracking.load(std::memory_order_relaxed)) {
    size_t seen = gLargest.load(std::memory_order_relaxed);
    while (n > seen && !gLargest.compare_exchange_weak(seen, n)) {
    }
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace amf3test {

AllocationProbe::AllocationProbe() {
  gLargest = 0;
  gTracking = true;
}

AllocationProbe::~AllocationProbe() { gTracking = false; }

size_t AllocationProbe::largest() const { return gLargest.load(); }

}  // namespace amf3test
