/*
 * Issues path, line style and fill calls on a Graphics the caller passes in and keeps no state of
 * its own. Both dashed-line functions share one loop that works out the dashes along the line's
 * axis and hands each to a lambda, which adds the fixed coordinate. The star opens and ends its
 * own fill, while the gradient fill is left open.
 */
#include "framework/tools/GraphicsTool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/Graphics.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/display/Matrix.h"

namespace orvo::framework::tools {

using platform::display::Graphics;

namespace {

// Calls dash(from, to) for every dash of a dashed line from `start` towards `end`.
template <class Dash>
void forEachDash(double solid, double blank, double start, double end, Dash dash) {
  // Written as negations so that NaN is turned away as well.
  if (!(solid > 0) || !(blank > 0)) return;
  if (!std::isfinite(solid) || !std::isfinite(blank) || !std::isfinite(start) ||
      !std::isfinite(end))
    return;
  double x = start;
  for (int n = 0; x < end && n < GraphicsTool::kMaxDashes; ++n) {
    // With solid 8, blank 4 and a line from 0 to 25 the dashes are 0-8 and 20-25: the next start
    // counts from the end of a dash, and min cuts the last one.
    double to = std::min(x + solid, end);
    dash(x, to);
    double next = to + solid + blank;
    // Far from zero a step can vanish in rounding; the line ends there.
    if (!(next > x)) break;
    x = next;
  }
}

}  // namespace

void GraphicsTool::drawHorizontalDashedLine(Graphics& g, double solidLineLength,
                                            double dashedLineLength, double startX, double endX,
                                            double y) {
  // The shared loop sees only the coordinates along the line, so the fixed one is checked here.
  if (!std::isfinite(y)) return;
  forEachDash(solidLineLength, dashedLineLength, startX, endX, [&](double from, double to) {
    g.moveTo(from, y);
    g.lineTo(to, y);
  });
}

void GraphicsTool::drawVerticalDashedLine(Graphics& g, double solidLineLength,
                                          double dashedLineLength, double startY, double endY,
                                          double x) {
  if (!std::isfinite(x)) return;
  forEachDash(solidLineLength, dashedLineLength, startY, endY, [&](double from, double to) {
    g.moveTo(x, from);
    g.lineTo(x, to);
  });
}

void GraphicsTool::drawStar(Graphics& g, double /*percent*/, double xx, double yy, double radius,
                            double bs, uint32_t bc, double ba, uint32_t bgc, double bga) {
  const double deg = std::numbers::pi / 180;
  const double s72 = std::sin(72 * deg), s36 = std::sin(36 * deg), c36 = std::cos(36 * deg);
  g.lineStyle(bs, bc, ba);
  g.beginFill(bgc, bga);
  // Each step skips one corner of the pentagon. With radius 10 the side points lie 9.51 from xx,
  // the feet 5.88 from xx and 8.09 below yy.
  g.moveTo(xx - radius * s72, yy);
  g.lineTo(xx + radius * s72, yy);
  g.lineTo(xx - radius * s36, yy + radius * c36);
  g.lineTo(xx, yy - radius);
  g.lineTo(xx + radius * s36, yy + radius * c36);
  g.moveTo(xx - radius * s72, yy);
  g.endFill();
}

void GraphicsTool::beginGradientFill_WhiteTwill(Graphics& g) {
  using platform::display::GradientStop;
  using platform::display::Matrix;
  // Both stops are white, so only the alpha varies, and reflection runs it back down instead of
  // jumping to 0.
  g.beginGradientFill({GradientStop{0xFFFFFF, 0, 80}, GradientStop{0xFFFFFF, 0.1, 150}},
                      Matrix::createGradientBox(80, 80, 135 * std::numbers::pi / 180, 0, 0),
                      platform::display::SpreadMethod::Reflect);
}

}  // namespace orvo::framework::tools
