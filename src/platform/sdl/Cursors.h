#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>

#include "platform/sdl/SdlHandles.h"

namespace orvo::platform::sdl {

// The pointer shapes the stage names (Stage::cursor), shown as the system's own cursors.
// Each shape is made the first time it is shown and kept until this object goes.
class Cursors {
 public:
  Cursors();
  ~Cursors();
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;

  // The system shape for a cursor name: "auto" and "arrow" the arrow, "button" and "hand"
  // the pointing hand, "ibeam" the text beam, "move" the four-way arrow, "hand_clench" the
  // hand, "horizontal" / "toLeft" / "toRight" the left-right arrow, "vertical" the up-down
  // arrow, "leftTop_rightBottom" and "rightTop_leftBottom" the diagonal arrows; the arrow for
  // any other name.
  static SDL_SystemCursor shapeFor(std::u16string_view name);

  // Shows the named shape and the pointer's visibility, doing nothing when neither changed
  // since the last call. A shape the system cannot make leaves the one shown before.
  void show(std::u16string_view name, bool visible);

 private:
  std::map<SDL_SystemCursor, CursorHandle> made_;
  std::u16string shown_;
  bool visible_ = true;
  bool first_ = true;
};

}  // namespace orvo::platform::sdl
