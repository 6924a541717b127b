#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/display/GraphicsStyle.h"
#include "platform/display/Matrix.h"

namespace orvo::platform::display::detail {

// The recorded drawing commands of a Graphics, replayed by GraphicsPainter. Shapes are kept
// as shapes (not flattened) so that the painter can place them on device pixels.
struct SolidFill {
  uint32_t color;
  double alpha;
};
struct GradientFill {
  std::vector<GradientStop> stops;
  Matrix box;  // gradient space -> local space
  SpreadMethod spread;
};
struct EndFill {};
struct SetLine {
  LineStyle style;
};
struct MoveTo {
  double x, y;
};
struct LineTo {
  double x, y;
};
struct CurveTo {  // quadratic: control point, then anchor
  double cx, cy, x, y;
};
struct RectShape {
  double x, y, w, h;
};
struct RoundRectShape {
  double x, y, w, h, topLeft, topRight, bottomLeft, bottomRight;
};
struct EllipseShape {  // centre and radii
  double cx, cy, rx, ry;
};

using GraphicsCommand = std::variant<SolidFill, GradientFill, EndFill, SetLine, MoveTo, LineTo,
                                     CurveTo, RectShape, RoundRectShape, EllipseShape>;

}  // namespace orvo::platform::display::detail
