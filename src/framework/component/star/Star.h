#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component::star {

// One star of a rating: a regular star polygon in the top square of the component (centred at
// (width / 2, width / 2) whatever the height; outer radius width / 2, inner radius width / 4),
// filled from the left over `percent` of its width with the fill colour and white beyond.
//
// Drawing: outlined in borderSize, borderColor and borderAlpha while border is on; filled,
// while backgroundAlpha is above 0, with an opaque horizontal gradient from the fill colour
// (backgroundColor, or mouseOverColor while pressed) to white, stops at 250 and 255 of 255,
// over a box the star's width wide moved left by (100 - percent) % of the width. Fewer than
// two points (by absolute value) draw nothing.
//
// Made with background on at alpha 1, yellow 0xFFFF00, a red 0xFF0000 outline 1 design pixel
// wide (border stays off until set) and the press effect on.
class Star : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.star.Star";

  Star();
  ~Star() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Share of the width in the fill colour, in percent; 100 or more is a full star, 0 or less
  // a white one.
  double percent = 100;
  // Number of outer points.
  double points = 5;
  // Direction of the first point, in degrees counter-clockwise from the right (90: up).
  double angle = 90;

 protected:
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;
};

}  // namespace orvo::framework::component::star
