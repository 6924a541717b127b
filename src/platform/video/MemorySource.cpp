/*
 * Serves reads by copying from the vector, shortened at its end: 10 bytes asked at offset 95 of
 * 100 give 5.
 */
#include "platform/video/MemorySource.h"

#include <algorithm>
#include <cstring>

namespace orvo::platform::video {

int64_t MemorySource::read(int64_t offset, uint8_t* out, int64_t n) {
  const int64_t total = size();
  if (offset < 0 || n < 0) return -1;
  if (offset >= total) return 0;
  const int64_t count = std::min(n, total - offset);
  std::memcpy(out, bytes_.data() + offset, static_cast<size_t>(count));
  return count;
}

}  // namespace orvo::platform::video
