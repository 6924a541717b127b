#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace orvo::platform::display {

// A 2D affine transformation: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  static Matrix identity() { return {}; }
  static Matrix translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // The box of a linear gradient: the gradient runs along the box's width from x = tx to
  // tx + width, turned by `rotation` (radians, clockwise on screen) about the box's centre.
  // The gradient's own space spans -819.2 to 819.2 along x; this matrix maps it onto the box.
  static Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0,
                                  double ty = 0);

  // This transformation applied after `first`: (this * first)(p) = this(first(p)).
  Matrix concat(const Matrix& first) const;
  // The inverse; identity when the matrix is not invertible (`invertible()` tells).
  Matrix inverted() const;
  bool invertible() const;

  Point transformPoint(Point p) const;
  // The bounding box of the transformed rectangle (empty stays empty).
  Rectangle transformRect(const Rectangle& r) const;

  bool operator==(const Matrix&) const = default;
};

}  // namespace orvo::platform::display
