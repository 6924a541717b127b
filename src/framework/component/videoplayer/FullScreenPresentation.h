#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/display/Rectangle.h"

namespace orvo::platform::display {
class DisplayObjectContainer;
}

namespace orvo::framework::component {
class VideoPlayer;
}

namespace orvo::framework::component::videoplayer {

// How a VideoPlayer takes the whole screen: as the current pop-up of the anchored pop-up
// layer (system::PopUp), at (0, 0) and the layer's size, and back to its page afterwards, at
// the index it had among its parent's children and at its former place and size.
//
// The full-screen control either uses the screen's full-screen state (a normal window is
// switched to full screen, and the presentation follows the screen's change) or, when the
// screen already was full screen before, presents the player directly. Only the player whose
// control asked takes the screen when the screen changes; every presented player leaves when
// the screen returns to normal.
//
// A close of the pop-up from outside (the back key, a veil tap) counts as leaving: the player
// returns to its page, the window to normal when this player had switched it, and the stream
// pauses. The pop-up layer destroys what it closes; the player survives that one destory.
class FullScreenPresentation {
 public:
  explicit FullScreenPresentation(VideoPlayer& player) : player_(player) {}

  // Whether the player is presented (the pop-up layer's current pop-up).
  bool presented() const;
  // The bar's full-screen control was pressed.
  void controlPressed();
  // The screen entered (true) or left its full-screen state.
  void screenChanged(bool fullScreen);
  // Asked by destory(): true while the player is presented, and once after the pop-up layer
  // closed it (the destroy that comes with the close).
  bool keepsPlayer();
  // Keeps a presented player as large as the layer (the window may change size after the
  // switch).
  void fitToScreen();

 private:
  void enter();
  // Closes the pop-up; the player returns through returned().
  void leave();
  // The pop-up layer let the player go (its disappear handler).
  void returned();

  VideoPlayer& player_;
  bool asked_ = false;           // this player's control asked the screen for full screen
  bool presentedOnOwn_ = false;  // presented while the screen already was full screen
  bool switchedWindow_ = false;  // this player switched the window to full screen
  bool leaving_ = false;         // the player itself closes the pop-up
  bool keepOnce_ = false;
  std::weak_ptr<platform::display::DisplayObjectContainer> parent_;
  int index_ = 0;
  platform::display::Rectangle place_;
};

}  // namespace orvo::framework::component::videoplayer
