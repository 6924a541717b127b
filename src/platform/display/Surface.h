#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orvo::platform::display {

class Renderer;

namespace detail {
class CairoSurface;
}

// An offscreen image the renderer draws the stage into, for a window backend to show and
// for tests to read.
class Surface {
 public:
  // Sizes below 1 become 1. Raises std::runtime_error when the memory cannot be had.
  Surface(int width, int height);
  ~Surface();
  Surface(Surface&&) noexcept;
  Surface& operator=(Surface&&) noexcept;

  int width() const { return width_; }
  int height() const { return height_; }

  // The pixel as unpremultiplied ARGB (0xAARRGGBB); 0 outside the image.
  uint32_t getPixel(int x, int y) const;
  // Raw pixels for upload: rows of premultiplied 32-bit ARGB words in native byte order
  // (B, G, R, A in memory on little-endian machines), stride() bytes apart.
  const uint8_t* data() const;
  int stride() const;
  // Writes a PNG file; false when it cannot be written.
  bool writePng(const std::string& path) const;

  // Platform-internal: the cairo surface.
  const detail::CairoSurface& cairoSurface() const { return *surface_; }

 private:
  int width_;
  int height_;
  std::unique_ptr<detail::CairoSurface> surface_;
};

}  // namespace orvo::platform::display
