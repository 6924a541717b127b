#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvo::platform::image {

// A plain pixel buffer with no tie to any display: `width` x `height` pixels, row by row from
// the top, each a 32-bit 0xAARRGGBB value with unpremultiplied colour (alpha 0xFF is opaque).
// An empty bitmap has no pixels and a size of 0 x 0.
class Bitmap {
 public:
  // The largest side and pixel count a bitmap may have: those of the display's bitmaps, so
  // that whatever decodes can be shown. Decoders refuse anything larger before they
  // allocate, so a hostile header cannot claim gigabytes.
  static constexpr int kMaxSide = 8191;
  static constexpr int64_t kMaxPixels = 16'777'215;

  Bitmap() = default;
  // A bitmap filled with `argb`. Throws std::invalid_argument for a negative side, a side
  // above kMaxSide or more than kMaxPixels pixels; a zero side gives an empty bitmap.
  Bitmap(int width, int height, uint32_t argb = 0);

  // Whether a size is one a bitmap may have (both sides positive and within the caps).
  static bool fits(int64_t width, int64_t height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // Pixel access; coordinates must lie inside the bitmap.
  uint32_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
  void setPixel(int x, int y, uint32_t argb) { pixels_[index(x, y)] = argb; }
  uint32_t* row(int y) { return pixels_.data() + index(0, y); }
  const uint32_t* row(int y) const { return pixels_.data() + index(0, y); }
  std::span<uint32_t> pixels() { return pixels_; }
  std::span<const uint32_t> pixels() const { return pixels_; }

  // Whether every pixel has alpha 0xFF.
  bool isOpaque() const;

 private:
  size_t index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

// Channel helpers for 0xAARRGGBB pixels.
constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t alphaOf(uint32_t p) { return p >> 24; }
constexpr uint32_t redOf(uint32_t p) { return (p >> 16) & 0xFF; }
constexpr uint32_t greenOf(uint32_t p) { return (p >> 8) & 0xFF; }
constexpr uint32_t blueOf(uint32_t p) { return p & 0xFF; }

}  // namespace orvo::platform::image
