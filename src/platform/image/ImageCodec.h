#pragma once

#include <cstdint>
#include <span>

#include "platform/image/Bitmap.h"
#include "platform/image/CodecResult.h"
#include "platform/image/ImageFormat.h"

namespace orvo::platform::image {

// Decoding and encoding of the picture formats the system exchanges (PNG and JPEG).
class ImageCodec {
 public:
  static constexpr int kDefaultJpegQuality = 85;

  // The format is read from the signature; bytes that are neither PNG nor JPEG are an error.
  static Decoded decode(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
  // Unknown format is refused; `jpegQuality` applies to JPEG only (1-100, clamped).
  static Encoded encode(const Bitmap& bitmap, ImageFormat format,
                        int jpegQuality = kDefaultJpegQuality);
  static Encoded encodePng(const Bitmap& bitmap);
  static Encoded encodeJpeg(const Bitmap& bitmap, int quality = kDefaultJpegQuality);
};

}  // namespace orvo::platform::image
