/*
 * Draws a slider's track as up to three adjoining colour bands and supplies the sizes that apply
 * while its properties are unset. drawTrack() reads the width and height at the moment it runs, so
 * a later change of size or direction shows only after another call.
 */
#include "framework/component/slider/SliderTrack.h"

#include <algorithm>

#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component::slider {

using platform::value::Value;

namespace {

SliderTrack& track(UIComponent& c) { return static_cast<SliderTrack&>(c); }
const SliderTrack& track(const UIComponent& c) { return static_cast<const SliderTrack&>(c); }

}  // namespace

SliderTrack::SliderTrack() = default;

SliderTrack::~SliderTrack() = default;

std::u16string SliderTrack::classPath() const { return std::u16string(kClassPath); }

double SliderTrack::width() const {
  return isDefault(u"width") ? kDefaultLength : UIComponent::width();
}

// In the horizontal direction a height that was set is ignored; any other direction text uses the
// component's own height.
double SliderTrack::height() const {
  return direction() == u"horizontal" ? kThickness : UIComponent::height();
}

double SliderTrack::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 0 : UIComponent::backgroundAlpha();
}

void SliderTrack::drawTrack(double position1, double position2, uint32_t color1, uint32_t color2,
                            uint32_t color3) {
  auto& g = graphics();
  g.clear();
  const double length = width(), thickness = height();
  // Keeps the bands in order without overlap. With a length of 100, positions 30 and 20 become 30
  // and 30: the first band covers 0 to 30, the second is empty and the third covers 30 to 100.
  // Neither position is limited to the length, so a larger one draws past the track's end.
  position2 = std::max(position2, position1);
  const struct {
    double from, to;
    uint32_t color;
  } bands[] = {{0, position1, color1}, {position1, position2, color2}, {position2, length, color3}};
  for (const auto& b : bands) {
    // Written as a negated comparison so that a NaN position skips the band as well.
    if (!(b.to > b.from)) continue;  // an empty band draws nothing, not even its outline
    g.lineStyle(1, b.color, 1);
    g.beginFill(b.color, 1);
    g.drawRect(b.from, 0, b.to - b.from, thickness);
    g.endFill();
  }
}

const PropertyAccessors& SliderTrack::accessors() const {
  static const PropertyAccessors t = buildTable(UIComponent::accessors());
  return t;
}

PropertyAccessors SliderTrack::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  t.add(u"direction",
        {[](const UIComponent& c) { return Value(track(c).direction()); },
         [](UIComponent& c, const Value& v) {
           // Null or undefined clears the direction, which then reads as "horizontal" again.
           track(c).setDirection(WheelProperties::optionalText(v));
         },
         [](const UIComponent& c) { return WheelProperties::optionalValue(track(c).direction_); },
         [](UIComponent& c) { track(c).setDirection(std::nullopt); }});
  return t;
}

platform::value::ClassInfo SliderTrack::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<SliderTrack>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return SliderTrack::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component::slider
