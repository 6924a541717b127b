#pragma once

#include <string>
#include <string_view>

namespace orvo::platform::display {
class Stage;
}

namespace orvo::framework::component {

// The pointer shape of the design mode, by name: a component sets one of the resize or move
// shapes while the pointer is over its edge zones, reads it back when a drag starts to
// choose between moving and resizing, and sets "auto" again when the drag ends. The name is
// recorded here (process-wide, as the pointer is one) and shown on the stage given.
class DesignCursor {
 public:
  DesignCursor() = delete;

  static constexpr std::u16string_view AUTO = u"auto";
  static constexpr std::u16string_view MOVE = u"move";
  static constexpr std::u16string_view VERTICAL = u"vertical";
  static constexpr std::u16string_view HORIZONTAL = u"horizontal";
  static constexpr std::u16string_view LEFT_TOP_RIGHT_BOTTOM = u"leftTop_rightBottom";
  static constexpr std::u16string_view RIGHT_TOP_LEFT_BOTTOM = u"rightTop_leftBottom";

  // The name last recorded; "auto" before any.
  static const std::u16string& cursor();
  // Records `name` ("" records "auto") and shows it on `stage` when one is given.
  static void setCursor(std::u16string_view name, platform::display::Stage* stage = nullptr);
};

}  // namespace orvo::framework::component
