#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/detail/AvHandles.h"

namespace orvo::platform::video::detail {

// Turns decoded pictures into opaque ARGB pixels (0xAARRGGBB) of any size, bilinear.
class FrameScaler {
 public:
  // `out` becomes width x height pixels; both sides at least 1.
  void convert(const AVFrame& picture, int width, int height, std::vector<uint32_t>& out);

 private:
  ScaleHandle context_;
};

}  // namespace orvo::platform::video::detail
