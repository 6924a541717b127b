#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/InteractiveObject.h"
#include "platform/display/Point.h"
#include "platform/display/Stage.h"
#include "platform/input/KeyboardEvent.h"

namespace orvo::platform::input {

class Event;

// Turns raw input of a backend (stage pixel coordinates) into events on the display tree:
// hit testing (HitTest::findTarget), over/out tracking, taps and clicks, keyboard focus.
//
// A pointer is a finger, or the mouse while its button is held. In touch-point mode (the
// default) each pointer produces touch events, and the primary pointer (the first one down
// while none is) also produces the mouse events; with input mode None only the primary
// pointer's mouse events come. For the primary pointer the order is fixed:
//
//   down: focusOut, focusIn (focus moves to the target; the stage's own area clears it)
//         touchOver, touchBegin, then mouseOut, mouseOver (when the mouse was over another
//         object), mouseDown
//   move: touchOut, touchOver (when the target changed), touchMove,
//         mouseOut, mouseOver (when the target changed), mouseMove
//   up:   touchOut, touchOver (when the target changed), touchEnd, touchTap (when the point
//         is lifted over the object it began on), touchOut (the point is gone),
//         mouseOut, mouseOver (when the target changed), mouseUp, then click (released on
//         the object that took mouseDown) or releaseOutside (to that object, released
//         elsewhere)
//
// Over/out and their touch forms go to the innermost target and bubble, so an ancestor hears
// a descendant being left. The mouse stays over its last target after the button is
// released. Every event goes to the object under the pointer at the time it is sent.
//
// Re-targeting: when an input switch (mouseEnabled, mouseChildren) changes while a listener
// runs, every pointer is hit-tested again at its last position right after that listener's
// event, and a changed target gets touchOut/touchOver (and mouseOut/mouseOver). A container
// that stops its children's input when a drag becomes a scroll thereby takes the pointer from
// the child, which sees the out event and never its tap or click.
//
// Objects that have left the stage get no further events of a gesture.
class InputRouter {
 public:
  enum class InputMode { TouchPoint, None };

  explicit InputRouter(display::Stage& stage);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  InputMode inputMode() const { return mode_; }
  void setInputMode(InputMode mode) { mode_ = mode; }

  // A pointer went down, moved, came up. A down of a pointer that is down, and moves and
  // ups of one that is not, are ignored.
  void pointerDown(int id, double x, double y);
  void pointerMove(int id, double x, double y);
  void pointerUp(int id, double x, double y);
  // The mouse moved with no button held (no touch events).
  void mouseHover(double x, double y);
  void mouseWheel(double x, double y, int delta);
  void rightClick(double x, double y);
  // Key events go to the focused object (the stage when none has focus). They answer false
  // when a listener prevented the default (for the back key: the app keeps it).
  bool keyDown(uint32_t keyCode, uint32_t charCode = 0, KeyModifiers modifiers = {});
  bool keyUp(uint32_t keyCode, uint32_t charCode = 0, KeyModifiers modifiers = {});
  // Typed text for the focused object; nothing happens without one.
  void textInput(std::u16string text);

  // Pointers currently down.
  size_t pointersDown() const { return pointers_.size(); }

 private:
  using Target = std::shared_ptr<display::InteractiveObject>;
  struct Pointer {
    int id;
    bool primary;
    display::Point position;
    std::weak_ptr<display::InteractiveObject> over;
    std::weak_ptr<display::InteractiveObject> began;
  };

  Pointer* find(int id);
  Target hit(display::Point p) const;
  Target live(const std::weak_ptr<display::InteractiveObject>& w) const;
  bool touchMode() const { return mode_ == InputMode::TouchPoint; }

  void send(const Target& target, const std::shared_ptr<Event>& event);
  void sendTouch(std::u16string_view type, const Target& target, const Pointer& p,
                 const Target& related = nullptr);
  void sendMouse(std::u16string_view type, const Target& target, const Target& related = nullptr,
                 int delta = 0);
  // Moves the touch point's or the mouse's target to what lies under it now.
  void trackTouch(Pointer& p);
  void trackMouse();
  void retargetIfSwitchesChanged();

  display::Stage& stage_;
  InputMode mode_ = InputMode::TouchPoint;
  std::vector<Pointer> pointers_;
  display::Point mousePosition_;
  bool mouseKnown_ = false;
  bool mouseButton_ = false;
  std::weak_ptr<display::InteractiveObject> mouseOver_;
  std::weak_ptr<display::InteractiveObject> mouseDownTarget_;
  uint64_t switchEpoch_;
  int retargetDepth_ = 0;
};

}  // namespace orvo::platform::input
