#include "framework/component/MediaButton.h"

#include <memory>

#include "framework/system/Theme.h"
#include "framework/tools/GraphicsTool.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component {

using system::Theme;
using tools::GraphicsTool;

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
  GraphicsTool::drawHorizontalDashedLine(g, 8 * r, 4 * r, 0, w, 0);
  GraphicsTool::drawVerticalDashedLine(g, 8 * r, 4 * r, 0, h, w);
  GraphicsTool::drawHorizontalDashedLine(g, 8 * r, 4 * r, 0, w, h);
  GraphicsTool::drawVerticalDashedLine(g, 8 * r, 4 * r, 0, h, 0);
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
