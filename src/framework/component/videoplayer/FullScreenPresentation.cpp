/*
 * Moves a player between its page and the pop-up layer. In a normal window controlPressed() only
 * asks the stage for full screen, and screenChanged() then calls enter(); when the screen was
 * already full it calls enter() directly. enter() notes the player's place and installs the
 * disappear handler, and that handler runs returned(), which undoes the move however the pop-up
 * was closed. The flags carry the reason for a change from one call to the next.
 */
#include "framework/component/videoplayer/FullScreenPresentation.h"

#include <algorithm>

#include "framework/component/VideoPlayer.h"
#include "framework/component/videoplayer/VideoUI.h"
#include "framework/system/PopUp.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/value/Function.h"

namespace orvo::framework::component::videoplayer {

using platform::display::DisplayState;
using platform::value::Value;

bool FullScreenPresentation::presented() const {
  return system::PopUp::currentPop().get() == &player_;
}

void FullScreenPresentation::controlPressed() {
  VideoUI& bar = *player_.ui();
  // Tested first, because a player that presented itself must leave without touching the window,
  // which was full screen before it.
  if (presented() && presentedOnOwn_) {
    bar.setIsFullScreen(false);
    leave();
    return;
  }
  platform::display::Stage* stage = player_.stage();
  const bool screenFull = stage && stage->displayState() == DisplayState::FullScreen;
  if (screenFull && !bar.isFullScreen()) {
    // The screen was full screen before: the player presents itself.
    presentedOnOwn_ = true;
    bar.setIsFullScreen(true);
    enter();
  } else if (screenFull) {
    bar.setIsFullScreen(false);
    stage->setDisplayState(DisplayState::Normal);
  } else if (stage) {
    // Set before the stage is switched, so that screenChanged(true) finds the request even when it
    // arrives during the call.
    asked_ = true;
    switchedWindow_ = true;
    bar.setIsFullScreen(true);
    stage->setDisplayState(DisplayState::FullScreen);
  }
}

void FullScreenPresentation::screenChanged(bool fullScreen) {
  if (fullScreen) {
    if (!asked_) return;  // another player's control asked
    asked_ = false;
    enter();
  } else {
    asked_ = false;
    player_.ui()->setIsFullScreen(false);
    if (presented()) leave();
  }
}

void FullScreenPresentation::enter() {
  if (presented()) return;
  auto self = std::static_pointer_cast<VideoPlayer>(player_.selfValue().asInstance());
  if (!self || !system::PopUp::layer()) return;
  // Parent, index and bounds are read before show(), moveTo() and fitToScreen() change them;
  // returned() has no other source for them.
  parent_ = player_.parentRef();
  index_ = player_.parent() ? player_.parent()->getChildIndex(&player_) : 0;
  place_ = {player_.x(), player_.y(), player_.width(), player_.height()};
  player_.setDisappear(platform::value::makeFunction([](Value ui) {
    if (auto p = ui.as<VideoPlayer>()) p->fullScreen_->returned();
  }));
  system::PopUp::show(self);
  player_.moveTo(0, 0);
  fitToScreen();
}

void FullScreenPresentation::fitToScreen() {
  if (!presented()) return;
  const system::PopUp* layer = system::PopUp::layer();
  player_.sizeChange(layer->width(), layer->height());
}

void FullScreenPresentation::leave() {
  if (!presented()) return;
  // Marks the close as the player's own, so returned() skips the pause and the window switch.
  leaving_ = true;
  system::PopUp::close(std::static_pointer_cast<VideoPlayer>(player_.selfValue().asInstance()));
  leaving_ = false;
}

void FullScreenPresentation::returned() {
  player_.setDisappear(Value::null());
  keepOnce_ = true;
  auto self = std::static_pointer_cast<VideoPlayer>(player_.selfValue().asInstance());
  if (auto parent = parent_.lock(); parent && self) {
    // The page may have lost children meanwhile: index 3 with 2 children left becomes 2, the end.
    parent->addChildAt(self, std::clamp(index_, 0, parent->numChildren()));
  }
  parent_.reset();
  player_.moveTo(place_.x, place_.y);
  player_.sizeChange(place_.width, place_.height);
  presentedOnOwn_ = false;
  if (leaving_) {
    switchedWindow_ = false;
    return;
  }
  // Closed from outside: as if the player had left full screen itself, and it pauses.
  player_.ui()->setIsFullScreen(false);
  platform::display::Stage* stage = player_.stage();
  if (switchedWindow_ && stage && stage->displayState() == DisplayState::FullScreen)
    stage->setDisplayState(DisplayState::Normal);
  switchedWindow_ = false;
  player_.pause();
}

bool FullScreenPresentation::keepsPlayer() {
  if (presented()) return true;
  // Reading the mark clears it, so a later destroy goes through.
  return std::exchange(keepOnce_, false);
}

}  // namespace orvo::framework::component::videoplayer
