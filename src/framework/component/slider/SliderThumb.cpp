/*
 * Draws the slider's thumb as a disc and limits where it can be dragged. A touch or mouse press
 * first turns the current row and track size into drag bounds, then passes to the base handler.
 * The direction is kept as an optional, so the property table can tell an unset value from an
 * explicit "horizontal".
 */
#include "framework/component/slider/SliderThumb.h"

#include "framework/component/PropertyAccessors.h"
#include "framework/component/WheelProperties.h"
#include "platform/value/ClassRegistry.h"

namespace orvo::framework::component::slider {

using platform::value::Value;

namespace {

constexpr double kRadius = 6;

SliderThumb& thumb(UIComponent& c) { return static_cast<SliderThumb&>(c); }
const SliderThumb& thumb(const UIComponent& c) { return static_cast<const SliderThumb&>(c); }

}  // namespace

SliderThumb::SliderThumb() {
  setAutoDrag(true);
  setMouseDragEnabled(true);
}

SliderThumb::~SliderThumb() = default;

std::u16string SliderThumb::classPath() const { return std::u16string(kClassPath); }

bool SliderThumb::sizeChange(double, double) { return false; }

// While the property is unset the box stays transparent, so no square shows behind the disc; an
// explicitly set alpha still applies.
double SliderThumb::backgroundAlpha() const {
  return isDefault(u"backgroundAlpha") ? 0 : UIComponent::backgroundAlpha();
}

void SliderThumb::refresh() { drawThumb(); }

void SliderThumb::drawThumb(std::u16string_view state, double alpha) {
  const uint32_t color = state == u"mouseOut"    ? kOutColor
                         : state == u"mouseOver" ? kOverColor
                                                 : kDragColor;
  auto& g = graphics();
  g.clear();
  g.lineStyle(1, color, 1);
  g.beginFill(color, alpha);
  g.drawCircle(kSize / 2, kSize / 2, kRadius);
  g.endFill();
}

// The zero height pins y to the current row: with a track size of 200 and y at 14, x may run from
// 0 to 200 while y stays 14. Until setTrackSize() is called the width is 0 too, which holds the
// thumb at x 0.
void SliderThumb::holdToTrack() { setDragBounds(Rectangle{0, y(), trackSize_, 0}); }

// The bounds are set before the base handler runs, so a drag begun there already has them, and
// they are recomputed on each press to pick up a changed row or track size.
void SliderThumb::beginTouchBegin(const Value& ui, const Value& event) {
  holdToTrack();
  UIComponent::beginTouchBegin(ui, event);
}

void SliderThumb::beginMouseDown(const Value& ui, const Value& event) {
  holdToTrack();
  UIComponent::beginMouseDown(ui, event);
}

const PropertyAccessors& SliderThumb::accessors() const {
  static const PropertyAccessors t = buildTable(UIComponent::accessors());
  return t;
}

// Extends a copy of the base table, leaving the base class's own entries untouched. For an unset
// direction the first reader gives "horizontal" and the stored reader null.
PropertyAccessors SliderThumb::buildTable(const PropertyAccessors& base) {
  PropertyAccessors t = base;
  t.add(u"direction",
        {[](const UIComponent& c) { return Value(thumb(c).direction()); },
         [](UIComponent& c, const Value& v) {
           thumb(c).setDirection(WheelProperties::optionalText(v));
         },
         [](const UIComponent& c) { return WheelProperties::optionalValue(thumb(c).direction_); },
         [](UIComponent& c) { thumb(c).setDirection(std::nullopt); }});
  return t;
}

platform::value::ClassInfo SliderThumb::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<SliderThumb>(); };
  return c;
}

namespace {
const platform::value::ClassRegistration registration{[] { return SliderThumb::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component::slider
