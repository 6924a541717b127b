#pragma once

#include <optional>

#include "platform/display/Point.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {
class UIComponent;
}

namespace orvo::teacher {

// Where a tap landed, for handlers that tell the zones of a bar or row apart.
class TapPoint {
 public:
  TapPoint() = delete;

  // The point of the tap's event (a touch or a mouse event) in `ui`'s own pixels; nullopt for
  // any other value.
  static std::optional<platform::display::Point> in(const framework::component::UIComponent& ui,
                                                    const platform::value::Value& event);
};

}  // namespace orvo::teacher
