#pragma once

#include <cstdint>
#include <span>

#include "platform/image/Bitmap.h"
#include "platform/image/CodecResult.h"

namespace orvo::platform::image {

// PNG through libpng's simplified API, which keeps libpng's long jumps inside libpng.
class PngCodec {
 public:
  // Any PNG (palette, grey, 16-bit, interlaced) becomes 8-bit unpremultiplied ARGB. The size
  // in the header is checked against `limits` before the pixels are allocated.
  static Decoded decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
  // An opaque bitmap is written without an alpha channel; an empty one is refused.
  static Encoded encode(const Bitmap& bitmap);
};

}  // namespace orvo::platform::image
