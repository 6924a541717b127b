#pragma once

#include <cairo.h>

namespace orvo::platform::display::detail {

// Owns one reference to a cairo surface.
class CairoSurface {
 public:
  CairoSurface() = default;
  // Takes over a reference (as returned by cairo's create functions).
  explicit CairoSurface(cairo_surface_t* s) : s_(s) {}
  ~CairoSurface() { reset(); }
  CairoSurface(CairoSurface&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  CairoSurface& operator=(CairoSurface&& o) noexcept;
  CairoSurface(const CairoSurface&) = delete;
  CairoSurface& operator=(const CairoSurface&) = delete;

  // A new image surface; an invalid size gives a surface in an error state, never null.
  static CairoSurface image(cairo_format_t format, int width, int height);

  cairo_surface_t* get() const { return s_; }
  explicit operator bool() const;  // holds a surface that is not in an error state
  void reset();

 private:
  cairo_surface_t* s_ = nullptr;
};

}  // namespace orvo::platform::display::detail
