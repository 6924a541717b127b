#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/DropShadowFilter.h"
#include "platform/display/detail/CairoSurface.h"

namespace orvo::platform::display::detail {

// The blurred shadow masks of one display object, kept until the object's subtree changes.
// A mask is made in device pixels for one scale and one sub-pixel position; moving the
// object by whole pixels reuses it.
struct FilterCache {
  struct Mask {
    DropShadowFilter filter;
    uint64_t version = 0;
    double xx = 0, yx = 0, xy = 0, yy = 0;  // the device transform's linear part
    double fracX = 0, fracY = 0;            // its translation's fractions
    double tx = 0, ty = 0;                  // its translation when the mask was made
    int originX = 0, originY = 0;           // device position of the mask's top left then
    CairoSurface surface;                   // A8; empty when nothing casts a shadow
  };
  std::vector<Mask> masks;  // one per filter, in the filter list's order
};

}  // namespace orvo::platform::display::detail
