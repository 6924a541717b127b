#pragma once

#include <string_view>

#include "framework/component/UIComponent.h"
#include "platform/display/Point.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {

// The design mode of components (UIComponent's inDesigner and designMode* operations): how
// a visual designer, the design host, selects, moves and re-sizes a component with the
// pointer. Moves and re-sizes drag a hidden proxy component on the host's viewContent and
// turn its position into changes of x, y, width and height (never below kMinSize).
class DesignSupport {
 public:
  using Value = platform::value::Value;
  using Point = platform::display::Point;

  // The smallest width and height a re-size leaves.
  static constexpr double kMinSize = 20;
  // How far around the component the pointer still reaches it (pixels).
  static constexpr double kReach = 4;

  DesignSupport() = delete;

  static bool inDesigner(const UIComponent& c);
  static bool mouseDown(const UIComponent& c, Point point);
  static bool mouseMove(UIComponent& c, Point point);
  static void drag(UIComponent& c, Point point, const Value& event);
  static void draging(UIComponent& c);
  static void propertyChange(UIComponent& c, const Value& obj);

  // The cursor name of the edge zone that holds the point, for a component of w by h; empty
  // outside every zone.
  static std::u16string_view zone(Point p, double w, double h);
};

}  // namespace orvo::framework::component
