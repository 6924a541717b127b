/*
 * Reads loosely typed settings into two optional steps and runs them over a pixel buffer in place,
 * recolouring before cutting so that the cut corners keep their transparent white.
 */
#include "framework/component/PictureLook.h"

#include <algorithm>
#include <cmath>

namespace orvo::framework::component {

PictureLook PictureLook::of(const platform::value::Value& targetColor,
                            double circularCuttingRadius) {
  PictureLook look;
  if (targetColor.isNumber()) {
    const double c = targetColor.asDouble();
    // The range test comes before the cast because casting a double outside uint32_t is undefined;
    // NaN fails it too, and 1.5 fails the trunc test.
    if (c >= 0 && c <= 4294967295.0 && std::trunc(c) == c) look.color = static_cast<uint32_t>(c);
  }
  if (circularCuttingRadius >= 0) look.radius = circularCuttingRadius;
  return look;
}

void PictureLook::apply(std::span<uint32_t> pixels, int width, int height) const {
  if (color) {
    for (uint32_t& p : pixels) p = (p & 0xFF000000u) | *color;
  }
  if (radius) {
    // A 6 x 4 picture with radius 0 gets min(3, 2) = 2.
    const double r = *radius > 0 ? *radius : std::min(width / 2.0, height / 2.0);
    for (int y = 0; y < height; ++y) {
      uint32_t* row = pixels.data() + static_cast<size_t>(y) * width;
      const double dy = height / 2.0 - y;
      for (int x = 0; x < width; ++x) {
        const double dx = width / 2.0 - x;
        if (dx * dx + dy * dy > r * r) row[x] = 0x00FFFFFF;
      }
    }
  }
}

}  // namespace orvo::framework::component
