#include "platform/memory/Allocator.h"

#include <cstdlib>  // which C library this is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvo::platform::memory {

void Allocator::keepFreedMemory() {
#if defined(__GLIBC__)
  // glibc's own ceilings for its sliding thresholds on a 64-bit system: blocks up to 32 MiB
  // come from the heap, and its top is cut back only once 64 MiB of it lie free.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace orvo::platform::memory
