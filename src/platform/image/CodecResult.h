#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"

namespace orvo::platform::image {

// Caps a decoder checks against the picture's header before it allocates anything. They can
// only tighten Bitmap's own caps.
struct DecodeLimits {
  int maxSide = Bitmap::kMaxSide;
  int64_t maxPixels = Bitmap::kMaxPixels;

  bool allows(int64_t width, int64_t height) const;
};

// What a decoder answers: a bitmap, or why the bytes are not a picture it can read.
struct Decoded {
  bool ok = false;
  Bitmap bitmap;      // empty unless ok
  std::string error;  // a short English diagnostic for the log; empty when ok
};

// What an encoder answers: the encoded file, or why it could not be written.
struct Encoded {
  bool ok = false;
  std::vector<uint8_t> bytes;  // the whole file; empty unless ok
  std::string error;
};

}  // namespace orvo::platform::image
