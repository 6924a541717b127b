#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orvo::platform::display {

class Bitmap;

namespace detail {
class CairoSurface;
}

// A raster image of width x height pixels. Pixels are read and written as unpremultiplied
// 32-bit ARGB (0xAARRGGBB); they are kept premultiplied for drawing, so a pixel written
// with a partial alpha reads back with its colour rounded to what that alpha can hold. An
// opaque bitmap (transparent = false) keeps every alpha at 0xFF.
class BitmapData {
 public:
  // Largest side and area the platform accepts.
  static constexpr int kMaxSide = 8191;
  static constexpr int64_t kMaxPixels = 16777215;

  // Raises std::invalid_argument for a side below 1 or above the limits.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }

  // 0 outside the image.
  uint32_t getPixel32(int x, int y) const;
  // Ignored outside the image.
  void setPixel32(int x, int y, uint32_t argb);
  // Replaces every pixel, row by row from the top left; raises std::invalid_argument unless
  // exactly width x height pixels are given.
  void setPixels(std::span<const uint32_t> argb);
  std::vector<uint32_t> getPixels() const;
  // A new bitmap of the same size, transparency and pixels, drawn by nobody yet.
  std::shared_ptr<BitmapData> clone() const;

  // The pixels for drawing (platform-internal).
  const detail::CairoSurface& surface() const { return *surface_; }

 private:
  friend class Bitmap;
  struct Unfilled {};
  // A bitmap whose pixels are left as the new surface holds them, for a caller that writes
  // every pixel next.
  BitmapData(int width, int height, bool transparent, Unfilled);
  void changed();

  int width_;
  int height_;
  bool transparent_;
  std::unique_ptr<detail::CairoSurface> surface_;
  std::vector<Bitmap*> shownBy_;  // bitmaps drawing this data; they remove themselves
};

}  // namespace orvo::platform::display
