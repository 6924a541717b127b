#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvo::platform::display {

// Colours throughout the display tree are 24-bit RGB values (0xRRGGBB) with a separate
// alpha from 0 to 1.

enum class CapsStyle { None, Round, Square };
enum class JointStyle { Round, Miter, Bevel };
// Normal: the line's width scales with the object; None: it stays in device pixels.
enum class LineScaleMode { Normal, None };
// What a linear gradient does beyond its two ends.
enum class SpreadMethod { Pad, Reflect, Repeat };

// The line used for the path drawn after it. A thickness of NaN means no line; 0 is a
// hairline, one device pixel wide at any scale. Pixel hinting puts the line's anchor points
// on whole device pixels (on pixel centres for odd widths) so that straight edges are sharp.
struct LineStyle {
  double thickness = std::numeric_limits<double>::quiet_NaN();
  uint32_t color = 0;
  double alpha = 1;
  bool pixelHinting = false;
  LineScaleMode scaleMode = LineScaleMode::Normal;
  CapsStyle caps = CapsStyle::Round;
  JointStyle joints = JointStyle::Round;
  double miterLimit = 3;

  bool hasLine() const { return !std::isnan(thickness); }
};

// One colour stop of a gradient: ratio 0 is the start of the gradient box, 255 its end.
struct GradientStop {
  uint32_t color = 0;
  double alpha = 1;
  double ratio = 0;
};

}  // namespace orvo::platform::display
