#pragma once

#include <cstdint>

namespace orvo::platform::display {

// A blurred copy of what the object and its subtree draw, painted under them in one colour.
// Distances and blur sizes are device pixels; the angle is in degrees, clockwise from the
// positive x axis (45: down and to the right). blurX, blurY: width of the box blur, applied
// `quality` times (1 to 3; 3 comes close to a Gaussian). strength multiplies the shadow's
// opacity (0 to 255).
struct DropShadowFilter {
  double distance = 4;
  double angle = 45;
  uint32_t color = 0x000000;
  double alpha = 1;
  double blurX = 4;
  double blurY = 4;
  double strength = 1;
  int quality = 1;

  bool operator==(const DropShadowFilter&) const = default;
};

}  // namespace orvo::platform::display
