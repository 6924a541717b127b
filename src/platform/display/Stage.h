#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace orvo::platform::display {

enum class DisplayState { Normal, FullScreen };

// The root of the display tree shown in a window (or headless): its pixels are the global
// space of everything on it. The stage holds what the window shows and asks of it: size,
// background colour, frame rate, full-screen state, keyboard focus and the pointer's shape.
// A backend (see StageHost) connects these to a real window or to an offscreen surface.
class Stage : public DisplayObjectContainer {
 public:
  Stage(int width, int height);
  ~Stage() override;

  std::u16string classPath() const override;

  // Size in pixels (at least 1 by 1).
  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  // The window changed size: stores it and dispatches Event::RESIZE when it differs.
  void resize(int width, int height);

  // Colour under everything (24-bit RGB, opaque); white by default.
  uint32_t color() const { return color_; }
  void setColor(uint32_t rgb);

  // Frames per second of the per-frame tick (clamped to 0.01 .. 1000; NaN ignored); 60 by
  // default.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);
  // The backend's hook for frame rate changes.
  void setFrameRateHandler(std::function<void(double fps)> handler);

  DisplayState displayState() const { return displayState_; }
  // Asks for a display state. With a backend hook installed the backend applies it and
  // reports the outcome with displayStateChanged; without one it applies at once.
  void setDisplayState(DisplayState state);
  void setDisplayStateHandler(std::function<void(DisplayState requested)> handler);
  // The backend's report of the state the window is in now: dispatches a FullScreenEvent
  // when it changed.
  void displayStateChanged(DisplayState state);

  // The object with keyboard focus: null when none has it or when it has left the stage.
  std::shared_ptr<InteractiveObject> focus() const;
  // Moves keyboard focus (null: nobody). focusOut goes to the object losing it, then focusIn
  // to the one gaining it; nothing happens when focus does not change. An object that is not
  // on this stage cannot take focus.
  void setFocus(const std::shared_ptr<InteractiveObject>& object);
  // Whether the focused object wants the platform's text input (the backend switches the
  // input method on and off by it).
  bool wantsTextInput() const;

  // The pointer's shape by name: "auto" (the system's choice), "arrow", "button", "hand",
  // "ibeam", or any other name a backend may know (the design mode's resize and move shapes);
  // a backend shows an arrow for names it does not know. Empty means "auto".
  const std::u16string& cursor() const { return cursor_; }
  void setCursor(std::u16string name);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Asks the runtime to give unused memory back to the system at once; it may do nothing.
  static void requestMemoryReclaim();

 private:
  int width_;
  int height_;
  uint32_t color_ = 0xFFFFFF;
  double frameRate_ = 60;
  std::function<void(double)> frameRateHandler_;
  DisplayState displayState_ = DisplayState::Normal;
  std::function<void(DisplayState)> displayStateHandler_;
  std::weak_ptr<InteractiveObject> focus_;
  std::u16string cursor_ = u"auto";
  bool cursorVisible_ = true;
};

}  // namespace orvo::platform::display
