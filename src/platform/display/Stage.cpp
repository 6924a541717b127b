/*
 * Keeps the state of the shown window and tells listeners or the backend when it changes. Size and
 * frame rate are clamped, compared with the stored value and stored before anyone is told, so a
 * repeated value is silent. With a backend hook set, a display state request only reaches the
 * hook, and the stored state changes once displayStateChanged is called. Focus is held weakly and
 * checked against the tree at each read.
 */
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Event.h"
#include "platform/input/FocusEvent.h"
#include "platform/input/FullScreenEvent.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvo::platform::display {

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

Stage::~Stage() = default;

std::u16string Stage::classPath() const { return u"orvo.platform.display.Stage"; }

void Stage::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  dispatchEvent(std::make_shared<input::Event>(std::u16string(input::Event::RESIZE), false));
}

void Stage::setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

void Stage::setFrameRate(double fps) {
  // NaN would pass through the clamp and differ from any stored rate, itself included, so it is
  // turned away first.
  if (std::isnan(fps)) return;
  fps = std::clamp(fps, 0.01, 1000.0);
  if (fps == frameRate_) return;
  frameRate_ = fps;
  if (frameRateHandler_) frameRateHandler_(fps);
}

void Stage::setFrameRateHandler(std::function<void(double)> handler) {
  frameRateHandler_ = std::move(handler);
}

void Stage::setDisplayState(DisplayState state) {
  if (displayStateHandler_)
    displayStateHandler_(state);
  else
    displayStateChanged(state);
}

void Stage::setDisplayStateHandler(std::function<void(DisplayState)> handler) {
  displayStateHandler_ = std::move(handler);
}

void Stage::displayStateChanged(DisplayState state) {
  if (state == displayState_) return;
  displayState_ = state;
  dispatchEvent(std::make_shared<input::FullScreenEvent>(state == DisplayState::FullScreen));
}

std::shared_ptr<InteractiveObject> Stage::focus() const {
  // Leaving the stage does not clear focus_; the object is merely not reported while its stage is
  // another one or none.
  auto f = focus_.lock();
  return f && f->stage() == this ? f : nullptr;
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& object) {
  // An object that is off this stage counts as null here, so asking for it takes focus away from
  // the present holder.
  std::shared_ptr<InteractiveObject> next = object && object->stage() == this ? object : nullptr;
  std::shared_ptr<InteractiveObject> old = focus();
  if (old == next) return;
  // Focus is moved before anyone hears of it, so that listeners see the new state.
  focus_ = next;
  if (old)
    old->dispatchEvent(std::make_shared<input::FocusEvent>(input::FocusEvent::FOCUS_OUT, next));
  if (next)
    next->dispatchEvent(std::make_shared<input::FocusEvent>(input::FocusEvent::FOCUS_IN, old));
}

bool Stage::wantsTextInput() const {
  auto f = focus();
  return f && f->needsSoftKeyboard();
}

void Stage::setCursor(std::u16string name) { cursor_ = name.empty() ? u"auto" : std::move(name); }

void Stage::requestMemoryReclaim() {
#if defined(__GLIBC__)
  // The argument is the slack to keep at the top of the heap: none.
  malloc_trim(0);
#endif
}

}  // namespace orvo::platform::display
