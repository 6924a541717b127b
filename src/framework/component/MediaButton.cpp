#include "framework/component/MediaButton.h"

#include <algorithm>
#include <memory>

#include "framework/system/Theme.h"
#include "platform/display/Graphics.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using system::Theme;

namespace {

// Dashes of `dash` with gaps of `gap` along one edge from 0 to `length`, the first at the
// edge's start and the last cut at its end; `at(from, to)` draws one. (The shared dashed-line
// tool spaces its dashes by twice the dash plus the gap, wider than this tile's pattern.)
template <class F>
void dashes(double dash, double gap, double length, F at) {
  if (!(dash > 0) || !(gap >= 0) || !(length > 0)) return;
  for (double from = 0; from < length; from += dash + gap) at(from, std::min(from + dash, length));
}

}  // namespace

MediaButton::MediaButton() {
  setBorder(false);
  setBorderSize(4 * Theme::ratio);
  setMouseOverrideEffect(false);
}

std::u16string MediaButton::classPath() const { return std::u16string(kClassPath); }

uint32_t MediaButton::borderColor() const {
  return isDefault(u"borderColor") ? kBorderColor : UIComponent::borderColor();
}

void MediaButton::_drawSkin(uint32_t fc, double fa, uint32_t lc, double la) {
  UIComponent::_drawSkin(fc, fa, lc, la);
  auto& g = graphics();
  const double w = width();
  const double h = height();
  const double r = Theme::ratio;
  const double line = borderSize();
  g.lineStyle(line, lc, la);
  auto horizontal = [&g](double y) {
    return [&g, y](double from, double to) {
      g.moveTo(from, y);
      g.lineTo(to, y);
    };
  };
  auto vertical = [&g](double x) {
    return [&g, x](double from, double to) {
      g.moveTo(x, from);
      g.lineTo(x, to);
    };
  };
  dashes(8 * r, 4 * r, w, horizontal(0));
  dashes(8 * r, 4 * r, h, vertical(w));
  dashes(8 * r, 4 * r, w, horizontal(h));
  dashes(8 * r, 4 * r, h, vertical(0));
  g.lineStyle(line * 2, lc, la);
  g.moveTo(w / 4, h / 2);
  g.lineTo(3 * w / 4, h / 2);
  g.moveTo(w / 2, h / 4);
  g.lineTo(w / 2, 3 * h / 4);
}

platform::value::ClassInfo MediaButton::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<MediaButton>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return MediaButton::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
