/*
 * Checks sizes before allocating pixels, and scans pixels for opacity.
 */
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace orvo::platform::image {

bool Bitmap::fits(int64_t width, int64_t height) {
  // Capping the sides first keeps the product small. The pixel cap still matters: 8191 x 2048
  // passes, 8191 x 2049 does not.
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

Bitmap::Bitmap(int width, int height, uint32_t argb) {
  // Settled before fits(), which refuses zero sides.
  if (width == 0 || height == 0) {
    if (width < 0 || height < 0) throw std::invalid_argument("bitmap side is negative");
    return;
  }
  if (!fits(width, height)) throw std::invalid_argument("bitmap size is beyond the limits");
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
}

bool Bitmap::isOpaque() const {
  return std::all_of(pixels_.begin(), pixels_.end(), [](uint32_t p) { return alphaOf(p) == 0xFF; });
}

}  // namespace orvo::platform::image
