#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::platform::value {
class ClassInfo;
}

namespace orvo::framework::component {

// The band over a wheel column (ChooserItem): two lines across the whole width that mark the
// centre band, one Theme::componentHeight high, and fades of the background colour above and
// below it, so that rows far from the band dissolve into the column's background. The mask
// lies in the column's own display list, above the scrolled rows, and takes no input: every
// press reaches the rows and the column under it.
//
// Sizes are in the column's pixels. The band's edges y1 and y2 are computed each time the
// mask draws (at every real size change and whenever the column asks), from the mask's
// height and Theme::componentHeight at that moment.
class ChoserMask : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.ChoserMask";

  // White background at alpha 0.5; border colour, size and alpha stay the base defaults.
  ChoserMask();
  ~ChoserMask() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // Top and bottom edge of the band in the mask's pixels; 0 until the first drawing.
  double y1 = 0;
  double y2 = 0;

 protected:
  // Replaces the drawing: the upper fade from the top to y1 with an alpha of (h - y) / h at
  // height y, the lower fade from y2 to the bottom with y / h, both outlined 1 pixel wide in
  // the background colour at its alpha, then the band lines at y1 and y2 in the border's
  // colour, size and alpha. fc and fa are the background colour and alpha; lc and la the
  // border's.
  void _drawSkin(uint32_t fc, double fa, uint32_t lc, double la) override;
};

}  // namespace orvo::framework::component
