/*
 * Draws one star as a closed outline whose points alternate between an outer and an inner radius,
 * filled by a gradient that is shifted to show a partial rating. The drawing is cleared before the
 * values are checked, so unusable ones leave an empty component rather than the previous star.
 */
#include "framework/component/star/Star.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "framework/system/Theme.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/display/Matrix.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component::star {

using platform::display::GradientStop;
using platform::display::Matrix;

namespace {

// A star of a million points is no star anyone draws; the path stays bounded.
constexpr double kMaxPoints = 10000;

}  // namespace

Star::Star() {
  setBackground(true);
  setBackgroundAlpha(1);
  setBackgroundColor(0xFFFF00);
  setBorderColor(0xFF0000);
  setBorderSize(1 * system::Theme::ratio);
  setMouseOverrideEffect(true);
}

Star::~Star() = default;

std::u16string Star::classPath() const { return std::u16string(kClassPath); }

void Star::_drawSkin(uint32_t fc, double, uint32_t, double) {
  auto& g = graphics();
  g.clear();
  const double w = width();
  const double n = std::floor(std::fabs(points));
  // The negated test also catches a NaN point count, and the upper limit catches infinity, before
  // the count is converted to int for the loop.
  if (!(n >= 2) || n > kMaxPoints || !std::isfinite(angle)) {
    setDesignModeFilters();
    return;
  }
  if (border()) g.lineStyle(borderSize(), borderColor(), borderAlpha());
  const bool fill = backgroundAlpha() > 0;
  if (fill) {
    // For a width of 100 and 60 percent the shift is 40, so the gradient box spans -40 to 60 and
    // the colour turns white just before x 60. A percent that is not finite counts as full.
    const double shift = std::isfinite(percent) ? (100 - percent) / 100 * w : 0;
    g.beginGradientFill({GradientStop{fc, 1, 250}, GradientStop{0xFFFFFF, 1, 255}},
                        Matrix::createGradientBox(w, height(), 0, -shift, 0));
  }
  const double c = w / 2, outer = w / 2, inner = w / 4;
  // Keeps the sign of `points`: a negative count walks the same star clockwise.
  const double step = 2 * std::numbers::pi / points;
  const double a0 = angle * std::numbers::pi / 180;
  auto at = [&](double radius, double a) {
    // The sine is subtracted because y grows downwards, which makes 90 degrees point up.
    return std::pair{c + radius * std::cos(a), c - radius * std::sin(a)};
  };
  auto [x0, y0] = at(outer, a0);
  g.moveTo(x0, y0);
  for (int i = 1; i <= static_cast<int>(n); ++i) {
    // Each inner point lies half a step before the next outer one. Five points from 90 degrees
    // give a step of 72, so the first inner point is at 126 and the next outer one at 162.
    auto [xi, yi] = at(inner, a0 + i * step - step / 2);
    g.lineTo(xi, yi);
    auto [xo, yo] = at(outer, a0 + i * step);
    g.lineTo(xo, yo);
  }
  if (fill) g.endFill();
  setDesignModeFilters();
}

platform::value::ClassInfo Star::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Star>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Star::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component::star
