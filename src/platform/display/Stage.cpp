#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/input/FocusEvent.h"

namespace orvo::platform::display {

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

Stage::~Stage() = default;

std::u16string Stage::classPath() const { return u"orvo.platform.display.Stage"; }

std::shared_ptr<InteractiveObject> Stage::focus() const {
  auto f = focus_.lock();
  return f && f->stage() == this ? f : nullptr;
}

void Stage::setFocus(const std::shared_ptr<InteractiveObject>& object) {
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

}  // namespace orvo::platform::display
