/*
 * Moves, checks and releases the one reference a CairoSurface owns; a null pointer means it owns
 * none.
 */
#include "platform/display/detail/CairoSurface.h"

namespace orvo::platform::display::detail {

CairoSurface& CairoSurface::operator=(CairoSurface&& o) noexcept {
  // Without this test a self-move would release the surface it is meant to keep.
  if (this != &o) {
    reset();
    s_ = o.s_;
    o.s_ = nullptr;
  }
  return *this;
}

CairoSurface CairoSurface::image(cairo_format_t format, int width, int height) {
  return CairoSurface(cairo_image_surface_create(format, width, height));
}

CairoSurface::operator bool() const {
  return s_ && cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS;
}

void CairoSurface::reset() {
  if (s_) cairo_surface_destroy(s_);
  s_ = nullptr;
}

}  // namespace orvo::platform::display::detail
