/*
 * Replaces the global operator new so that, while a probe lives, the requests of its thread are
 * summed and the largest kept in thread-local counters.
 */
#include "AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool tTracking = false;
thread_local size_t tLargest = 0;
thread_local size_t tTotal = 0;
}  // namespace

void* operator new(size_t n) {
  if (tTracking) {
    if (n > tLargest) tLargest = n;
    tTotal += n;
  }
  // malloc(0) may answer null, which would pass for exhausted memory, so one byte is requested
  // instead.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace amf3test {

AllocationProbe::AllocationProbe() {
  tLargest = 0;
  tTotal = 0;
  tTracking = true;
}

AllocationProbe::~AllocationProbe() { tTracking = false; }

size_t AllocationProbe::largest() const { return tLargest; }

size_t AllocationProbe::total() const { return tTotal; }

}  // namespace amf3test
