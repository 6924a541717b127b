#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/display/Point.h"

namespace orvo::framework::component {

namespace slider {
class SliderThumb;
class SliderTrack;
}  // namespace slider

// A horizontal value slider: a thin track (slider::SliderTrack) in three colour bands and a
// circular thumb (slider::SliderThumb) that the user drags along it; a press anywhere on the
// slider jumps the value to that point. The value lies in [minimum, maximum]; two band
// positions let the owner show a second mark beside the value, such as the buffered part of
// a video.
//
// Layout: the track starts at x 6 (half the thumb) and is as long as the slider's width less
// the thumb's 12 pixels, centred vertically; the thumb's centre stands over the value's point
// of the track. Bands: color1 from the start to colorChangePosition1 (the live value while
// unset), color2 up to colorChangePosition2 (the maximum while unset), color3 to the end.
//
// Input: a press on the slider sets the value under the pointer; a move with the button held
// while nothing is dragged starts a drag of the thumb, as a touch or press on the thumb does.
// While dragged, liveDrag on sets the value at every move (with its change notification);
// off, only the thumb and band 1 follow and the value changes once, at the release. The drag
// callbacks thumbDragStart, thumbDraging and thumbDragEnd are plain functions called without
// arguments when they declare none, with the slider when they declare one, and never when
// they declare more; they run after the slider's own step and may remove the slider.
//
// A direction other than "horizontal" is kept as a property only: the slider stays
// horizontal.
class Slider : public UIComponent {
 public:
  static constexpr std::u16string_view kClassPath = u"orvo.framework.component.Slider";
  static constexpr uint32_t kColor1 = 0x33AEEC;
  static constexpr uint32_t kColor3 = 0xCACACA;

  Slider();
  ~Slider() override;

  std::u16string classPath() const override;
  static platform::value::ClassInfo classInfo();
  const PropertyAccessors& accessors() const override;

  // --- Value ---
  // The current value (a number).
  Value getValue(const Value& obj = Value::null(), bool oneLevel = true) const override;
  // Ignored unless v is a number, not NaN and different from the current value; then v is
  // clamped to [minimum, maximum], stored, the thumb moves to it, the bands are redrawn and
  // the change notification runs. The test for a change comes before the clamping.
  void setValue(const Value& v, bool oneLevel = true) override;
  // While the thumb is dragged with liveDrag off, the value under the pointer; otherwise the
  // value.
  double getLiveValue() const;
  double value() const { return value_; }

  // --- Range and bands (setting a colour or a bound redraws at the next value change,
  // refresh or size change; setting a band position redraws at once) ---
  double minimum() const { return minimum_; }
  void setMinimum(double v) { minimum_ = v; }
  // A maximum below the minimum reads as the minimum.
  double maximum() const { return maximum_ < minimum_ ? minimum_ : maximum_; }
  void setMaximum(double v) { maximum_ = v; }
  uint32_t color1() const { return color1_; }
  void setColor1(uint32_t c) { color1_ = c; }
  // color3 while unset.
  uint32_t color2() const { return color2_.value_or(color3_); }
  void setColor2(std::optional<uint32_t> c) { color2_ = c; }
  uint32_t color3() const { return color3_; }
  void setColor3(uint32_t c) { color3_ = c; }
  // NaN unsets.
  double colorChangePosition1() const;
  void setColorChangePosition1(double v);
  double colorChangePosition2() const;
  void setColorChangePosition2(double v);
  bool liveDrag() const { return liveDrag_; }
  void setLiveDrag(bool on) { liveDrag_ = on; }
  std::u16string direction() const { return direction_; }
  void setDirection(std::u16string d) { direction_ = std::move(d); }

  // The drag callbacks (see the class comment); null: none.
  Value thumbDragStart = Value::null();
  Value thumbDraging = Value::null();
  Value thumbDragEnd = Value::null();

  // --- Parts ---
  // The track's length in pixels.
  double trackSize() const;
  const std::shared_ptr<slider::SliderTrack>& track() const { return track_; }
  const std::shared_ptr<slider::SliderThumb>& thumb() const { return thumb_; }
  // The thumb's hover and normal looks, unless a drag is in progress.
  void trackOver();
  void trackOut();

  // --- Life cycle ---
  // The skin, then track and thumb laid out and drawn for the current value.
  void refresh() override;
  // Lays out again when the size changed; answers whether it did.
  bool sizeChange(double w, double h) override;
  bool storeChildren() const override { return false; }
  double backgroundAlpha() const override;

  // The value for a point in the slider's own space: its x less half the thumb, clamped to
  // the track, scaled to the range.
  double getValueByPositon(double x) const;

 private:
  static PropertyAccessors buildTable(const PropertyAccessors& base);

  void layout();
  void setThumbPositionByValue(double v);
  // Redraws the three bands from the band values.
  void setTrackColor();
  bool thumbDragged() const;
  // The pointer of a mouse or touch event in the slider's own space; nullopt for others.
  std::optional<platform::display::Point> localPointer(const Value& event) const;
  void runCallback(const Value& callback);

  // Own input ("begin" slots) and the thumb's drag steps.
  void pressed(const Value& event);
  void pointerMoved(const Value& event);
  void dragStarted();
  void dragMoved(const Value& event);
  void dragEnded(const Value& event);

  std::shared_ptr<slider::SliderTrack> track_;
  std::shared_ptr<slider::SliderThumb> thumb_;
  double value_ = 0;
  double minimum_ = 0;
  double maximum_ = 100;
  uint32_t color1_ = kColor1;
  std::optional<uint32_t> color2_;
  uint32_t color3_ = kColor3;
  std::optional<double> colorChangePosition1_;
  std::optional<double> colorChangePosition2_;
  bool liveDrag_ = true;
  std::u16string direction_ = u"horizontal";
  // The value under the pointer during a drag of the thumb.
  double dragValue_ = 0;
};

}  // namespace orvo::framework::component
