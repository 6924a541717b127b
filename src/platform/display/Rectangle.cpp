/*
 * Tests, combines and grows rectangles, settling empty ones before comparing edges so that their
 * leftover coordinates cannot stretch a result.
 */
#include "platform/display/Rectangle.h"

#include <algorithm>

namespace orvo::platform::display {

bool Rectangle::contains(Point p) const {
  return !isEmpty() && p.x >= x && p.y >= y && p.x < right() && p.y < bottom();
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
  if (isEmpty() || o.isEmpty()) return {};
  double l = std::max(x, o.x), t = std::max(y, o.y);
  double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
  // Sharing only an edge is not meeting: 0..10 and 10..20 give l = r = 10.
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
  if (isEmpty()) return o.isEmpty() ? Rectangle{} : o;
  if (o.isEmpty()) return *this;
  double l = std::min(x, o.x), t = std::min(y, o.y);
  double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
  return {l, t, r - l, b - t};
}

Rectangle Rectangle::inflated(double d) const {
  if (isEmpty()) return *this;
  // A negative d shrinks; width 4 with d = -2 becomes empty.
  return {x - d, y - d, width + 2 * d, height + 2 * d};
}

}  // namespace orvo::platform::display
