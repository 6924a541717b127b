#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/GraphicsStyle.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/detail/GraphicsCommand.h"

namespace orvo::platform::display {

namespace detail {
class PaintContext;
struct CompiledGraphics;
}  // namespace detail

// The vector drawing of one display object: a list of commands recorded in the object's
// local space and replayed whenever the object is drawn.
//
// Paths: moveTo/lineTo/curveTo build paths from a pen that starts at (0, 0); the shapes
// (rectangles, rounded rectangles, circles, ellipses) add closed sub-paths. Everything drawn
// between beginFill and endFill (or the next beginFill) forms one fill, filled by the
// even-odd rule (a shape drawn inside another cuts a hole) and closed implicitly. Each
// segment is stroked with the line style in effect when it was drawn, above the fill it
// belongs to. A fill at alpha 0 draws nothing visible but still catches pointer input.
//
// Arguments that are not finite make the command do nothing.
class Graphics {
 public:
  // `changed` runs after every change of the drawing (the owner redraws).
  explicit Graphics(std::function<void()> changed);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Drops every command and the line style; the pen goes back to (0, 0).
  void clear();
  void beginFill(uint32_t color, double alpha = 1);
  // A linear gradient along the gradient box (Matrix::createGradientBox); stops with ratios
  // 0..255, alphas included. Fewer than one stop does nothing.
  void beginGradientFill(std::vector<GradientStop> stops, const Matrix& box,
                         SpreadMethod spread = SpreadMethod::Pad);
  void endFill();
  void lineStyle(const LineStyle& style);
  // Shorthand: lineStyle(thickness, colour, alpha) with the other fields at their defaults;
  // a thickness of NaN switches the line off.
  void lineStyle(double thickness, uint32_t color = 0, double alpha = 1);

  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // A quadratic curve through control point (cx, cy) to anchor (x, y).
  void curveTo(double cx, double cy, double x, double y);
  void drawRect(double x, double y, double width, double height);
  // Corner radii in the order top-left, top-right, bottom-left, bottom-right; each is cut to
  // half the smaller side, a radius of 0 gives a square corner.
  void drawRoundRectComplex(double x, double y, double width, double height, double topLeft,
                            double topRight, double bottomLeft, double bottomRight);
  void drawCircle(double x, double y, double radius);
  // The ellipse inside the box with top-left corner (x, y).
  void drawEllipse(double x, double y, double width, double height);

  bool empty() const { return commands_.empty(); }
  // Bounds of what is drawn in local space, strokes included.
  Rectangle bounds() const;
  // The largest rectangle filled (by drawRect, or a path of four straight axis-aligned sides)
  // with an opaque colour; empty when there is none. What the drawing paints above it does
  // not make it less opaque.
  Rectangle opaqueBounds() const;
  // Whether a fill or a stroke covers the local point.
  bool hitTest(Point local) const;
  // Replays the drawing (used by the owner's paintContent).
  void paint(detail::PaintContext& context) const;

 private:
  void record(detail::GraphicsCommand command);
  const detail::CompiledGraphics& compiled() const;

  std::function<void()> changed_;
  std::vector<detail::GraphicsCommand> commands_;
  mutable std::shared_ptr<const detail::CompiledGraphics> compiled_;
};

}  // namespace orvo::platform::display
