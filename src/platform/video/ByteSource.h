#pragma once

#include <cstdint>

namespace orvo::platform::video {

// The bytes of one media file as the decoding thread reads them: at any offset, waiting
// until they are there. Implementations are safe to read from one thread while another
// feeds them.
class ByteSource {
 public:
  virtual ~ByteSource();

  // Copies up to `n` bytes from `offset` into `out`, waiting until at least one is there.
  // Answers how many were copied, 0 at or past the end of the file, -1 once the source has
  // failed or been closed (also for a read that was waiting).
  virtual int64_t read(int64_t offset, uint8_t* out, int64_t n) = 0;
  // The file's size, waiting until it is known; -1 once the source has failed or been
  // closed.
  virtual int64_t size() = 0;
};

}  // namespace orvo::platform::video
