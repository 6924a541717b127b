#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/ByteSource.h"

namespace orvo::platform::video {

// A file held in memory whole: every read answers at once.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  int64_t read(int64_t offset, uint8_t* out, int64_t n) override;
  int64_t size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace orvo::platform::video
