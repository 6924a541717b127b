#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace orvo::platform::display {

// The root of the display tree shown in a window (or headless): its pixels are the global
// space of everything on it.
class Stage : public DisplayObjectContainer {
 public:
  Stage(int width, int height);
  ~Stage() override;

  std::u16string classPath() const override;

  // Size in pixels.
  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }

  // The object with keyboard focus: null when none has it or when it has left the stage.
  std::shared_ptr<InteractiveObject> focus() const;
  // Moves keyboard focus (null: nobody). focusOut goes to the object losing it, then focusIn
  // to the one gaining it; nothing happens when focus does not change. An object that is not
  // on this stage cannot take focus.
  void setFocus(const std::shared_ptr<InteractiveObject>& object);
  // Whether the focused object wants the platform's text input (the backend switches the
  // input method on and off by it).
  bool wantsTextInput() const;

 private:
  int width_;
  int height_;
  std::weak_ptr<InteractiveObject> focus_;
};

}  // namespace orvo::platform::display
