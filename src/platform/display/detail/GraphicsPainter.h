#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/detail/GraphicsCommand.h"

namespace orvo::platform::display::detail {

class PaintContext;

// One step of a flattened path in local space (curves as cubic Béziers).
struct PathOp {
  enum Kind : uint8_t { Move, Line, Cubic, Close };
  Kind kind;
  Point p[3];  // Move/Line: p[0]; Cubic: two control points, then the anchor
};

// Segments stroked with one line style.
struct StrokeRun {
  LineStyle style;
  std::vector<PathOp> path;
};

// One fill (or the segments drawn outside any fill) with the strokes drawn above it.
struct FillGroup {
  std::variant<std::monostate, SolidFill, GradientFill> fill;
  std::vector<PathOp> path;
  std::vector<StrokeRun> strokes;
};

// A Graphics command list interpreted once into fills and strokes.
struct CompiledGraphics {
  std::vector<FillGroup> groups;
  Rectangle bounds;  // local, strokes included
  Rectangle opaque;  // local: the largest rectangle filled with an opaque colour
};

// Interprets, measures, hit-tests and paints recorded drawing commands on cairo.
class GraphicsPainter {
 public:
  static std::shared_ptr<const CompiledGraphics> compile(
      const std::vector<GraphicsCommand>& commands);
  static void paint(const CompiledGraphics& graphics, PaintContext& context);
  static bool hitTest(const CompiledGraphics& graphics, Point local);
};

}  // namespace orvo::platform::display::detail
