#pragma once

#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::platform::value {
class ClassInfo;
}

namespace orvo::framework::component {

class Container;

// The scroll bar overlay of a Container: one grey line per scrolling axis, drawn while the
// content moves. The container keeps it above its content layer, sizes it to its own size
// and redraws it on every updateScroll(true). It has no skin and takes no input, so it never
// covers what lies under it.
class Scroll : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Scroll";
  static constexpr uint32_t kColor = 0xA0A0A0;

  // The thickness is 3 design pixels at the Theme.ratio of this moment.
  Scroll();
  ~Scroll() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();

  // The line thickness in pixels, fixed when the bar is made.
  double size() const { return size_; }

  // Draws the bar for container c in the bar's own space (the container's): a vertical line
  // near the right edge when c scrolls vertically and has content beyond its display area,
  // a horizontal one near the bottom edge likewise. Lengths follow the share of the content
  // that is shown; during an overshoot the line runs past the edge it leaves.
  void draw(const Container& c);

  // Nothing: the bar has no background.
  void drawSkin() override;
  // Stores the size only: the container sizes the bar from inside its own layout.
  bool sizeChange(double w, double h) override;

 private:
  double size_;
};

}  // namespace orvo::framework::component
