#pragma once

#include <cairo.h>

namespace orvo::platform::display::detail {

// What a display object's paintContent hook draws with. The cairo context's current
// transformation maps the object's local space to device pixels and its clip already holds
// the scroll rectangles and the area being redrawn; the hook may change the context's
// state only between cairo_save and cairo_restore. Every colour the hook paints is to be
// multiplied by alpha(), the opacity accumulated down the tree (1 for an opaque path).
class PaintContext {
 public:
  PaintContext(cairo_t* cr, double alpha) : cr_(cr), alpha_(alpha) {}

  cairo_t* cairo() const { return cr_; }
  double alpha() const { return alpha_; }

 private:
  cairo_t* cr_;
  double alpha_;
};

}  // namespace orvo::platform::display::detail
