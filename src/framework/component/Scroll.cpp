/*
 * Draws a container's scroll position as plain lines in an overlay that takes no mouse input.
 * draw() reads the positions and sizes afresh from the container it is given, and clears the old
 * lines first. An axis gets a line only with its scroll flag on and a maximum above 0, which also
 * keeps the divisions by that maximum defined.
 */
#include "framework/component/Scroll.h"

#include <algorithm>

#include "framework/component/Container.h"
#include "framework/component/Content.h"
#include "framework/system/Theme.h"
#include "platform/display/GraphicsStyle.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using platform::display::CapsStyle;
using platform::display::LineStyle;

Scroll::Scroll() : size_(3 * system::Theme::ratio) {
  setMouseEnabled(false);
  setMouseChildren(false);
}

Scroll::~Scroll() = default;

std::u16string Scroll::classPath() const { return std::u16string(kClassPath); }

void Scroll::drawSkin() {}

bool Scroll::sizeChange(double w, double h) {
  bool changed = setW(w);
  // setH stands left of the || so that it runs even when the width has already changed.
  return setH(h) || changed;
}

void Scroll::draw(const Container& c) {
  auto& g = graphics();
  g.clear();
  LineStyle style;
  style.thickness = size_;
  style.color = kColor;
  style.alpha = 1;
  style.caps = CapsStyle::Round;
  g.lineStyle(style);
  const double W = width(), H = height(), s = size_;
  const Content& layer = *c.getContent();
  const double vMax = c.verticalMaxScrollPosition();
  if (vMax > 0 && c.verticalScrollEnabled()) {
    // With H 200, C 400, vMax 200 and s 3 the length is 200 × 200 / 400 - 6 = 94. Position 100
    // draws from 53 to 147; position 200 starts at 106 and the min ends the line at 197.
    const double C = layer.height();
    const double length = (C - vMax) * H / C - 2 * s;
    const double y0 = c.verticalScrollPosition() * (H - length) / vMax;
    const double y1 = std::min(y0 + length, H - s);
    g.moveTo(W - 1.5 * s, y0);
    g.lineTo(W - 1.5 * s, y1);
  }
  const double hMax = c.horizontalMaxScrollPosition();
  if (hMax > 0 && c.horizontalScrollEnabled()) {
    const double C = layer.width();
    const double length = (C - hMax) * W / C;
    const double x0 = c.horizontalScrollPosition() * (W - length) / hMax;
    const double x1 = std::min(x0 + length, W - s);
    g.moveTo(x0, H - 1.5 * s);
    g.lineTo(x1, H - 1.5 * s);
  }
}

platform::value::ClassInfo Scroll::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<Scroll>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return Scroll::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
