#pragma once

namespace orvo::platform::text {

// A rectangle in a field's own pixel coordinates (origin at the field's top-left corner).
struct TextRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const TextRect&) const = default;
};

}  // namespace orvo::platform::text
