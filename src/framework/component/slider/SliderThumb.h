#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"

namespace orvo::framework::component::slider {

// The draggable thumb of a Slider: a disc of radius 6 in a 12 by 12 box that cannot be
// re-sized. A touch or a press on it starts a drag through the drag service (autoDrag and
// mouseDragEnabled are on from construction); every drag of it, however it starts, is held
// to its row: x from 0 to the slider's trackSize, y where it is (see startDragAlongTrack).
class SliderThumb : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.slider.SliderThumb";
  static constexpr double kSize = 12;
  static constexpr uint32_t kOutColor = 0xE9E9E9;
  static constexpr uint32_t kOverColor = 0xA6A6A6;
  static constexpr uint32_t kDragColor = 0x737373;

  SliderThumb();
  ~SliderThumb() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  double width() const override { return kSize; }
  double height() const override { return kSize; }
  void setWidth(double) override {}
  void setHeight(double) override {}
  // The size is fixed: nothing changes.
  bool sizeChange(double w, double h) override;
  double backgroundAlpha() const override;

  // "horizontal" while unset.
  std::u16string direction() const { return direction_.value_or(u"horizontal"); }
  void setDirection(std::optional<std::u16string> d) { direction_ = std::move(d); }

  // Draws the thumb only (no skin): drawThumb().
  void refresh() override;
  // A filled disc of radius 6 centred in the box, outlined 1 pixel in the same colour, at
  // fill alpha `alpha`: 0xE9E9E9 for "mouseOut", 0xA6A6A6 for "mouseOver", 0x737373 for any
  // other state (the dragging look).
  void drawThumb(std::u16string_view state = u"mouseOut", double alpha = 1);

  // Holds the coming drag to the track: x from 0 to `trackSize`, y at the thumb's row.
  void setTrackSize(double trackSize) { trackSize_ = trackSize; }

 protected:
  void beginTouchBegin(const Value& ui, const Value& event) override;
  void beginMouseDown(const Value& ui, const Value& event) override;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);
  void holdToTrack();

  std::optional<std::u16string> direction_;
  double trackSize_ = 0;
};

}  // namespace orvo::framework::component::slider
