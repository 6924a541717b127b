/*
 * Composes, inverts and applies affine transformations, returning new values and leaving the
 * operands alone. The argument of concat acts first, so a child's matrix is passed to its
 * parent's.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace orvo::platform::display {

Matrix Matrix::createGradientBox(double width, double height, double rotation, double tx,
                                 double ty) {
  // The gradient square is 1638.4 units wide (-819.2 .. 819.2), scaled onto the box.
  const double sx = width / 1638.4, sy = height / 1638.4;
  const double cs = std::cos(rotation), sn = std::sin(rotation);
  // With width 200, tx = 0 and no rotation, x = -819.2 maps to -100 + 100 = 0 and 819.2 maps to
  // 200.
  return {cs * sx, sn * sy, -sn * sx, cs * sy, tx + width / 2, ty + height / 2};
}

Matrix Matrix::concat(const Matrix& f) const {
  return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
          b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

bool Matrix::invertible() const {
  double det = a * d - b * c;
  return std::isfinite(det) && det != 0;
}

Matrix Matrix::inverted() const {
  double det = a * d - b * c;
  if (!std::isfinite(det) || det == 0) return {};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The translation is the old one sent through the inverted linear part and negated, which takes
  // (tx, ty) back to (0, 0).
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Point Matrix::transformPoint(Point p) const {
  return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
  if (r.isEmpty()) return {};
  // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
  Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (const Point& q : p) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    rr = std::max(rr, q.x);
    bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace orvo::platform::display
