/*
 * Holds an object's pointer-input switch and one counter shared by all objects, which
 * setMouseEnabled advances only on a real change; readers compare it with a value they kept.
 */
#include "platform/display/InteractiveObject.h"

namespace orvo::platform::display {

namespace {
uint64_t& epoch() {
  static uint64_t e = 0;
  return e;
}
}  // namespace

std::u16string InteractiveObject::classPath() const {
  return u"orvo.platform.display.InteractiveObject";
}

void InteractiveObject::setMouseEnabled(bool on) {
  if (on == mouseEnabled_) return;
  mouseEnabled_ = on;
  noteInputSwitchChange();
}

uint64_t InteractiveObject::inputSwitchEpoch() { return epoch(); }

void InteractiveObject::noteInputSwitchChange() { ++epoch(); }

}  // namespace orvo::platform::display
