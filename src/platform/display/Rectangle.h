#pragma once

#include "platform/display/Point.h"

namespace orvo::platform::display {

// An axis-aligned rectangle: top-left corner (x, y) and size. A rectangle whose width or
// height is 0 or less (or NaN) is empty; every empty rectangle contains nothing, and the
// union with an empty rectangle is the other one.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }

  bool isEmpty() const { return !(width > 0 && height > 0); }
  // Half-open: the left and top edges belong to the rectangle, the right and bottom do not.
  bool contains(Point p) const;
  bool intersects(const Rectangle& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() &&
           o.y < bottom();
  }
  Rectangle intersection(const Rectangle& other) const;  // empty when they do not meet
  Rectangle unionWith(const Rectangle& other) const;
  // Grown by d on every side.
  Rectangle inflated(double d) const;

  bool operator==(const Rectangle&) const = default;
};

}  // namespace orvo::platform::display
