/*
 * Stores a raster image in a Cairo ARGB32 surface and converts between the straight colours
 * callers use and the premultiplied ones Cairo draws. Direct access to the pixels follows one
 * order: flush the surface, fetch data and stride, read or write, and after a write mark the
 * surface dirty. The pixel setters then call changed, which tells the bitmaps showing the image to
 * redraw.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/display/Bitmap.h"
#include "platform/display/detail/CairoSurface.h"

namespace orvo::platform::display {

namespace {

// Scales each colour channel by alpha, rounded to nearest. For 0x80FF0000 alpha is 128, and red
// becomes (255 * 128 + 127) / 255 = 128, giving 0x80800000.
uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | ch((argb >> 16) & 255) << 16 | ch((argb >> 8) & 255) << 8 | ch(argb & 255);
}

// Undoes premultiply as far as the stored precision allows. At alpha 1 a channel of 128 is stored
// as 1 and reads back as 255. The min keeps a channel larger than its alpha from spilling into the
// neighbouring byte.
uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | ch((p >> 16) & 255) << 16 | ch((p >> 8) & 255) << 8 | ch(p & 255);
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, Unfilled)
    : width_(width), height_(height), transparent_(transparent) {
  // Both limits apply: 8191 x 2048 has 16775168 pixels and passes, while 8191 x 2049 has 16783359
  // and is refused although each side is allowed.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      int64_t(width) * height > kMaxPixels)
    throw std::invalid_argument("invalid bitmap size");
  surface_ = std::make_unique<detail::CairoSurface>(
      detail::CairoSurface::image(CAIRO_FORMAT_ARGB32, width, height));
  if (!*surface_) throw std::invalid_argument("bitmap memory could not be allocated");
}

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : BitmapData(width, height, transparent, Unfilled{}) {
  // Alpha is forced before premultiplying; afterwards the colour would already be lost. An opaque
  // image filled with 0x00FF0000 thus becomes solid red, not black.
  if (!transparent_) fillColor |= 0xFF000000;
  uint32_t p = premultiply(fillColor);
  cairo_surface_flush(surface_->get());
  unsigned char* data = cairo_image_surface_get_data(surface_->get());
  int stride = cairo_image_surface_get_stride(surface_->get());
  for (int y = 0; y < height_; ++y) {
    // The stride counts bytes and may exceed width * 4, so the row start is found on the byte
    // pointer before the cast.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    std::fill(row, row + width_, p);
  }
  cairo_surface_mark_dirty(surface_->get());
}

// Bitmaps hold their data by a shared pointer, so none is left showing it here.
BitmapData::~BitmapData() = default;

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_->get());
  const unsigned char* data = cairo_image_surface_get_data(surface_->get());
  int stride = cairo_image_surface_get_stride(surface_->get());
  return unpremultiply(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xFF000000;
  cairo_surface_flush(surface_->get());
  unsigned char* data = cairo_image_surface_get_data(surface_->get());
  int stride = cairo_image_surface_get_stride(surface_->get());
  reinterpret_cast<uint32_t*>(data + y * stride)[x] = premultiply(argb);
  // One pixel is marked for Cairo, but changed() makes each bitmap showing the data redraw as a
  // whole. For many pixels, setPixels does this once.
  cairo_surface_mark_dirty_rectangle(surface_->get(), x, y, 1, 1);
  changed();
}

void BitmapData::setPixels(std::span<const uint32_t> argb) {
  // Checked before any write, so a wrong count leaves the image untouched and the loop cannot read
  // past the span.
  if (argb.size() != size_t(width_) * size_t(height_))
    throw std::invalid_argument("pixel count does not match the bitmap size");
  cairo_surface_flush(surface_->get());
  unsigned char* data = cairo_image_surface_get_data(surface_->get());
  int stride = cairo_image_surface_get_stride(surface_->get());
  const uint32_t force = transparent_ ? 0 : 0xFF000000;
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) row[x] = premultiply(argb[size_t(y) * width_ + x] | force);
  }
  cairo_surface_mark_dirty(surface_->get());
  changed();
}

std::vector<uint32_t> BitmapData::getPixels() const {
  std::vector<uint32_t> out(size_t(width_) * size_t(height_));
  cairo_surface_flush(surface_->get());
  const unsigned char* data = cairo_image_surface_get_data(surface_->get());
  int stride = cairo_image_surface_get_stride(surface_->get());
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) out[size_t(y) * width_ + x] = unpremultiply(row[x]);
  }
  return out;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  // Not make_shared: the constructor that leaves the pixels is private.
  std::shared_ptr<BitmapData> copy(new BitmapData(width_, height_, transparent_, Unfilled{}));
  cairo_surface_flush(surface_->get());
  cairo_surface_flush(copy->surface_->get());
  const unsigned char* from = cairo_image_surface_get_data(surface_->get());
  unsigned char* to = cairo_image_surface_get_data(copy->surface_->get());
  const int fromStride = cairo_image_surface_get_stride(surface_->get());
  const int toStride = cairo_image_surface_get_stride(copy->surface_->get());
  const size_t rowBytes = size_t(width_) * sizeof(uint32_t);
  // Copied row by row because the two strides need not match. The stored values are already
  // premultiplied, so they need no conversion.
  for (int y = 0; y < height_; ++y) std::memcpy(to + y * toStride, from + y * fromStride, rowBytes);
  cairo_surface_mark_dirty(copy->surface_->get());
  return copy;
}

// The list holds plain pointers, kept valid by Bitmap::setBitmapData and the Bitmap destructor.
// What dataChanged sets off must not add or remove viewers during this loop.
void BitmapData::changed() {
  for (Bitmap* b : shownBy_) b->dataChanged();
}

}  // namespace orvo::platform::display
