#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/component/Label.h"

namespace orvo::framework::icon {

// The count badge of an icon tile: a small red ellipse with white text, made only by Icon.
// Its look is fixed at construction in plain (unscaled) pixels: 50 by 20, font size 12, white
// text centred both ways, margins 2, no selection, background and a 4-pixel border in red.
// The tile sizes it to textWidth() by textHeight() + 4 after each new text.
class IconLabel2 : public component::Label {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.icon.IconLabel2";
  // The inset of the ellipse on every side, which is also the border size, in pixels.
  static constexpr double kInset = 4;
  // The narrowest badge, in pixels.
  static constexpr double kMinWidth = 24;

  // Lays itself out once.
  IconLabel2();

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The measured width of the text plus room for the ellipse's curve: text width + 2 + 2 + 5
  // + 2 × kInset, at least kMinWidth.
  double textWidth() const;

 protected:
  // The field: the badge's width less 2 × kInset, as high as its text, centred both ways.
  void layout() override;
  // An ellipse inset by borderSize on every side, filled in (fc, fa) and outlined by a
  // 2-pixel line in (lc, la) without end caps and with rounded joints.
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;
};

}  // namespace orvo::framework::icon
