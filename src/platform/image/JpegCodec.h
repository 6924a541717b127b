#pragma once

#include <cstdint>
#include <span>

#include "platform/image/Bitmap.h"
#include "platform/image/CodecResult.h"

namespace orvo::platform::image {

// JPEG through libjpeg-turbo. libjpeg reports errors by long-jumping out of its own frames;
// every C++ object of a decode or encode lives outside the frame that calls setjmp, so the
// jump never skips a destructor.
class JpegCodec {
 public:
  // Baseline and progressive JPEG in grey, YCbCr, RGB, CMYK or YCCK become opaque ARGB. The
  // size is checked against `limits` before the pixels are allocated; a truncated file or
  // corrupt entropy data is an error, not a picture padded with grey.
  static Decoded decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
  // `quality` 1 (smallest) to 100 (best), clamped. JPEG has no alpha: translucent pixels are
  // composed over white. An empty bitmap is refused.
  static Encoded encode(const Bitmap& bitmap, int quality);
};

}  // namespace orvo::platform::image
