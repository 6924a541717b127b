#pragma once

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

 private:
  int width_;
  int height_;
};

}  // namespace orvo::platform::display
