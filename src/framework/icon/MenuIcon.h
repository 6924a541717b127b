#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/icon/Icon.h"

namespace orvo::framework::icon {

// The circular icon tile: the skin is one circle of radius circleRadius instead of a
// rectangle, the caption small and fixed (font size 12, centred, at the top of its band), as
// on the play button of the video control bar. While unset it is 80 by 80, white with fill
// alpha 0 (0.3 while pressed), framed by a white 2-pixel line at alpha 1, with the selected
// frame following the frame, and takes no background from its picture.
//
// fontSize, horizontalAlign and verticalAlign are fixed: their setters, by name or on a
// MenuIcon, change nothing, and the tile puts them back before each refresh.
class MenuIcon : public Icon {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.icon.MenuIcon";
  static constexpr int32_t kFontSize = 12;
  static constexpr double kCircleRadius = 19;

  MenuIcon();
  ~MenuIcon() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const component::PropertyAccessors& accessors() const override;

  double circleRadius() const { return circleRadius_.value_or(kCircleRadius); }
  void setCircleRadius(double r) { circleRadius_ = r; }

  // The fixed caption settings.
  void setFontSize(int32_t) override {}
  void setHorizontalAlign(std::u16string) {}
  void setVerticalAlign(std::u16string) {}

  uint32_t backgroundColor() const override;
  double backgroundAlpha() const override;
  double mouseOverAlpha() const override;
  uint32_t borderColor() const override;
  double borderAlpha() const override;
  double borderSize() const override;
  uint32_t selectedBorderColor() const override;
  double selectedBorderAlpha() const override;
  bool useImageBackGround() const override;

  void refresh() override;

  // The basic group with only x, y, width, height, enabled, visible and printVisible; the
  // text group without what the tile fixes; the skin group; the icon group with the picture,
  // direction, fill mode, tint and selected frame; a switch "是否反色".
  std::shared_ptr<ArrayList> propertyList() const override;

 protected:
  // One circle of circleRadius, filled in (fc, fa) and outlined borderSize wide in (lc, la)
  // (alpha 0 with the border off), centred in the picture's place: (width / 2,
  // (height − 38) / 2) for "bottom", (height / 2, height / 2) for "right", the middle
  // otherwise. Nothing else is drawn.
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;
  // The caption in fontColor and fontAlpha, written back as plain text, then the skin.
  void beginMouseOut(const Value& ui) override;
  double defaultSide() const override { return 80; }

 private:
  // Puts the fixed caption settings back into Text's fields.
  void fixCaption();

  std::optional<double> circleRadius_;
};

}  // namespace orvo::framework::icon
