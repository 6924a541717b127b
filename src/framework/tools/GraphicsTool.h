#pragma once

#include <cstdint>

namespace orvo::platform::display {
class Graphics;
}

namespace orvo::framework::tools {

// Static drawing operations on a vector drawing (a display object's graphics): dashed lines,
// a five-pointed star and a faint white twill fill. Coordinates are the drawing's local
// pixels.
class GraphicsTool {
 public:
  GraphicsTool() = delete;

  // A line runs to at most this many dashes; the rest of a longer line is left out (a
  // nonsense length must not fill memory).
  static constexpr int kMaxDashes = 100000;

  // A dashed line along y from startX while below endX, in the drawing's current line style
  // (the caller sets it; nothing is filled). Each dash is solidLineLength long, the last one
  // cut at endX; a dash starts solidLineLength + dashedLineLength after the start of the one
  // before (with 8 and 4 the dashes are 0-8, 20-28, 40-48, ...). The whole line is one path
  // of move and line steps. Nothing is drawn when a length is 0 or less or an argument is
  // not a finite number.
  static void drawHorizontalDashedLine(platform::display::Graphics& g, double solidLineLength,
                                       double dashedLineLength, double startX, double endX,
                                       double y);
  // The same along x, from startY towards endY.
  static void drawVerticalDashedLine(platform::display::Graphics& g, double solidLineLength,
                                     double dashedLineLength, double startY, double endY, double x);

  // A five-pointed star drawn as one stroke through its points, outlined `bs` wide in colour
  // `bc` at alpha `ba` and filled with `bgc` at alpha `bga` (even-odd, so the inner pentagon
  // stays empty). Its two side points lie on y = yy, radius * sin 72° left and right of xx,
  // its top point radius above (xx, yy), its feet radius * sin 36° left and right of xx and
  // radius * cos 36° below yy. The edge from the last point back to the first is filled but
  // not stroked. The fill is ended. `percent` has no effect.
  static void drawStar(platform::display::Graphics& g, double percent, double xx, double yy,
                       double radius, double bs, uint32_t bc, double ba, uint32_t bgc, double bga);

  // Begins a fill of faint white diagonal bands: white from alpha 0 at ratio 80 to alpha 0.1
  // at ratio 150 across an 80 by 80 gradient box at the origin turned by 135 degrees,
  // repeated by reflection. The caller draws the shape and ends the fill.
  static void beginGradientFill_WhiteTwill(platform::display::Graphics& g);
};

}  // namespace orvo::framework::tools
