/*
 * Wraps a cairo image surface in premultiplied ARGB for drawing, reading back and saving. Reads
 * through getPixel and writePng flush cairo first, so that pending drawing has reached the memory.
 */
#include "platform/display/Surface.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/detail/CairoSurface.h"

namespace orvo::platform::display {

Surface::Surface(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      surface_(std::make_unique<detail::CairoSurface>(
          detail::CairoSurface::image(CAIRO_FORMAT_ARGB32, width_, height_))) {
  // Cairo reports a failed allocation through the surface's status, not by a null pointer.
  if (!*surface_) throw std::runtime_error("the drawing surface could not be allocated");
}

Surface::~Surface() = default;
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;

uint32_t Surface::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_->get());
  const uint8_t* row = data() + y * stride();
  uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  uint32_t a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p;
  // Undoes the premultiplication with rounding: a stored channel of 64 at alpha 128 gives (64 *
  // 255 + 64) / 128 = 128. The cap at 255 covers a channel larger than its alpha.
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | ch((p >> 16) & 255) << 16 | ch((p >> 8) & 255) << 8 | ch(p & 255);
}

const uint8_t* Surface::data() const { return cairo_image_surface_get_data(surface_->get()); }

int Surface::stride() const { return cairo_image_surface_get_stride(surface_->get()); }

bool Surface::writePng(const std::string& path) const {
  cairo_surface_flush(surface_->get());
  return cairo_surface_write_to_png(surface_->get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace orvo::platform::display
