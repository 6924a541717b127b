#pragma once

#include <algorithm>
#include <cmath>

#include "platform/display/DropShadowFilter.h"
#include "platform/display/Point.h"

namespace orvo::platform::display::detail {

// Where a drop shadow lies against the shape it is made from, in device pixels.
struct ShadowGeometry {
  // The shift of the shadow.
  static Point offset(const DropShadowFilter& f) {
    const double r = f.angle * 3.14159265358979323846 / 180;
    return {f.distance * std::cos(r), f.distance * std::sin(r)};
  }
  // How many times the box blur runs.
  static int passes(const DropShadowFilter& f) { return std::clamp(f.quality, 1, 3); }
  // How far the blur spreads beyond the shape.
  static int pad(const DropShadowFilter& f) {
    const double blur = std::max(std::max(f.blurX, f.blurY), 0.0);
    return static_cast<int>(std::ceil(passes(f) * blur / 2)) + 1;
  }
};

}  // namespace orvo::platform::display::detail
