#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component::slider {

// The track of a Slider: a thin bar drawn in three colour bands. Its own box is invisible
// (backgroundAlpha 0 while unset); it is always 2 pixels high while its direction is
// "horizontal", and 50 wide while its width is unset.
class SliderTrack : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.slider.SliderTrack";
  static constexpr double kThickness = 2;
  static constexpr double kDefaultLength = 50;

  SliderTrack();
  ~SliderTrack() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  double width() const override;
  double height() const override;
  double backgroundAlpha() const override;

  // "horizontal" while unset.
  std::u16string direction() const { return direction_.value_or(u"horizontal"); }
  void setDirection(std::optional<std::u16string> d) { direction_ = std::move(d); }

  // Clears the drawing and fills, over the full height, 0 .. position1 in color1, position1 ..
  // position2 in color2 and position2 .. width in color3, each with a 1-pixel outline of its
  // own colour. Positions are pixels from the track's start; a position2 below position1 is
  // raised to it, so band 2 is then empty.
  void drawTrack(double position1, double position2, uint32_t color1, uint32_t color2,
                 uint32_t color3);

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);

  std::optional<std::u16string> direction_;
};

}  // namespace orvo::framework::component::slider
