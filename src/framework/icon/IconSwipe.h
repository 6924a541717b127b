#pragma once

#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/value/Value.h"

namespace orvo::framework::icon {

class Icon;

// The swipe toggle of an icon tile ("horizontal" or "vertical" autoSelectMode): a touch
// move that has travelled 3 pixels, mostly along the mode's axis, starts a drag of the tile
// along that axis, at most half the tile's scaled size either way; the drag's end toggles the
// selection when the tile moved more than 10 pixels and the finger is still across the tile,
// and sends the tile home. Points are stage pixels; positions and ranges are in the tile's
// parent's space.
//
// The drag service reads autoDrag, dragBounds and dragEnd from the base component's fields;
// sync() brings them in step with the tile's rules.
class IconSwipe {
 public:
  IconSwipe() = delete;

  // The step of a touch move (Icon::BeginTouchMove).
  static void touchMove(Icon& tile, const platform::value::Value& event);
  // The end of the drag (Icon::dragComplete), with the ending touch.
  static void complete(Icon& tile, const platform::value::Value& event);
  // The range the tile's top-left corner may take around `home` in the tile's mode.
  static platform::display::Rectangle range(const Icon& tile, platform::display::Point home);
  // Writes the tile's effective autoDrag, dragEnd and (during a swipe) dragBounds into the
  // base's fields.
  static void sync(Icon& tile);

 private:
  static void start(Icon& tile, const platform::value::Value& event);
};

}  // namespace orvo::framework::icon
