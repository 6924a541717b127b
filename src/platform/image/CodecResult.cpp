/*
 * Applies Bitmap's own caps along with the caller's, so raised limits cannot admit a larger
 * picture.
 */
#include "platform/image/CodecResult.h"

namespace orvo::platform::image {

bool DecodeLimits::allows(int64_t width, int64_t height) const {
  return Bitmap::fits(width, height) && width <= maxSide && height <= maxSide &&
         width * height <= maxPixels;
}

}  // namespace orvo::platform::image
