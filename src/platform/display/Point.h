#pragma once

namespace orvo::platform::display {

// A point in some display object's coordinate space (pixels of that space).
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace orvo::platform::display
