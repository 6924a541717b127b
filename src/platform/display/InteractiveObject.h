#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace orvo::platform::display {

// A display object that can be the target of pointer, focus and key events.
class InteractiveObject : public DisplayObject {
 public:
  std::u16string classPath() const override;
  bool isInteractive() const override { return true; }

  // Whether the object itself takes pointer input. When off, pointer input passes through
  // what the object draws (its children are not affected).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool on);

  // Whether the object wants the platform's text input (the input method, a soft keyboard)
  // while it has keyboard focus: editable text fields say yes.
  virtual bool needsSoftKeyboard() const { return false; }

  // Counts changes of any object's input switches (mouseEnabled, mouseChildren), so that the
  // input router can re-target pointers that are down when a switch changes mid-gesture.
  static uint64_t inputSwitchEpoch();

 protected:
  static void noteInputSwitchChange();

 private:
  bool mouseEnabled_ = true;
};

}  // namespace orvo::platform::display
