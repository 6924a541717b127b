/*
 * Draws the fixed overlay of a wheel column: two fades and the two lines of the band. Each drawing
 * first computes y1 and y2 from the current height; ChooserItem reads them afterwards for its row
 * height, spacers and scroll positions, so they are an output as much as a drawing aid.
 */
#include "framework/component/ChoserMask.h"

#include <numbers>

#include "framework/system/Theme.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/display/Matrix.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::display::GradientStop;
using platform::display::Matrix;

ChoserMask::ChoserMask() {
  setBackgroundColor(0xFFFFFF);
  setBackgroundAlpha(0.5);
  setMouseEnabled(false);
  setMouseChildren(false);
}

ChoserMask::~ChoserMask() = default;

std::u16string ChoserMask::classPath() const { return std::u16string(kClassPath); }

void ChoserMask::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  const double h = height();
  const double w = width();
  // With height 280 and a componentHeight of 40 the band runs from 120 to 160.
  y1 = h / 2 - system::Theme::componentHeight / 2;
  y2 = h / 2 + system::Theme::componentHeight / 2;
  auto& g = graphics();
  g.clear();
  // One gradient box over the whole height for both fades: the alpha depends only on the
  // distance from the mask's edge, so the fades meet the band at the same alpha.
  const Matrix box = Matrix::createGradientBox(w, h, std::numbers::pi / 2);
  g.lineStyle(1, fc, fa);
  // The upper fade has alpha 1 - 120/280 at y1 and the lower one 160/280 at y2, both about 0.57.
  g.beginGradientFill({GradientStop{fc, 1, 0}, GradientStop{fc, 0, 255}}, box);
  g.drawRect(0, 0, w, y1);
  g.endFill();
  g.beginGradientFill({GradientStop{fc, 0, 0}, GradientStop{fc, 1, 255}}, box);
  g.drawRect(0, y2, w, h - y2);
  g.endFill();
  // Replaces the background-coloured outline style set for the fades.
  g.lineStyle(borderSize(), lc, la);
  g.moveTo(0, y1);
  g.lineTo(w, y1);
  g.moveTo(0, y2);
  g.lineTo(w, y2);
  if (designMode() > 0) setDesignModeFilters();
}

platform::value::ClassInfo ChoserMask::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<ChoserMask>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return ChoserMask::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
