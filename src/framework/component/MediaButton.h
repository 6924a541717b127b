#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component {

// The add-picture tile: a square with a dashed outline along its four edges and a plus sign
// through its centre, both in the border colour and alpha. It is made with the solid border
// off, a line width (borderSize) of 4 design pixels and the press effect off. Dashes are 8
// and gaps 4 design pixels, each edge starting with a dash; the plus runs from a quarter to
// three quarters of the width and the height with lines twice borderSize wide.
class MediaButton : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.MediaButton";
  static constexpr uint32_t kBorderColor = 0xCCCCCC;

  MediaButton();

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // 0xCCCCCC while unset.
  uint32_t borderColor() const override;

 protected:
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;
};

}  // namespace orvo::framework::component
