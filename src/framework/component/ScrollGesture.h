#pragma once

#include <cstdint>

#include "platform/input/EventDispatcher.h"
#include "platform/value/Value.h"

namespace orvo::framework::component {

class Container;

// The touch scrolling of one Container: tracking a press, following the moves, the fling
// after the release, the spring-back from an overshoot and coming to rest.
//
// r below is Theme.ratio at the moment of use. Speeds are in pixels per frame of the
// display's per-frame event; a scroll position moves by minus the speed each frame.
//
//   Idle       -> Tracking    a press with Container::canScroll and a scroll flag on
//   Tracking   -> Fling       the release (or release outside); the speed is the average of
//                             the whole gesture, positions pulled beyond an end snap back
//   Fling      -> Spring-back both speeds below 10r with an axis out of range
//   Fling      -> Idle        both speeds below 10r, every axis in range (rest)
//   Spring-back-> Idle        every axis back at its end, within five frames (rest)
//   Fling, Spring-back -> a press stops the content where it is
//
// While tracking, the content follows the finger one to one and at a quarter beyond the
// ends. The children's input (the container's mouseChildren) goes off once the finger has
// moved more than 10 pixels along a scrolling axis (at the first move on iOS) and comes back
// when the scroll comes to rest. The per-frame listener exists only from a release until
// the rest.
//
// Nested containers that scroll under one finger all track the same press. The first of them
// that the release reaches takes it and stops its propagation, so that no ancestor flings
// as well; the others stop tracking right then (their positions clamped into range, their
// bar and pull label hidden, their children's input back on) instead of staying in tracking
// until their next press, which would swallow the next tap inside them.
class ScrollGesture {
 public:
  explicit ScrollGesture(Container& owner);
  ~ScrollGesture();
  ScrollGesture(const ScrollGesture&) = delete;
  ScrollGesture& operator=(const ScrollGesture&) = delete;

  // The container's handlers, with the platform's mouse event.
  void press(const platform::value::Value& event);
  void move(const platform::value::Value& event);
  void release(const platform::value::Value& event);

  // A press is being tracked.
  bool tracking() const { return mouseDowned_; }
  // The per-frame listener is running (fling or spring-back).
  bool ticking() const { return tick_ != 0; }
  // Speeds in pixels per frame and the phase of the tick (0 fling, -1 spring-back).
  double speedX() const { return speedX_; }
  double speedY() const { return speedY_; }
  int followMouse() const { return followMouse_; }

  // Ends everything at once without any handler: no tracking, no listener (teardown).
  void cancel();

 private:
  // The pointer in the container's coordinates.
  bool pointer(const platform::value::Value& event, double& x, double& y) const;
  void updatePullLabel();
  void startTick();
  void removeTick();
  void frame();
  void fling();
  void springBack();
  void rest();
  // Stops tracking without a fling (see the class comment).
  void endTracking();
  // Ends the tracking of every other container's gesture.
  void endOtherTracking();

  Container& owner_;
  bool mouseDowned_ = false;
  int32_t startX_ = 0, startY_ = 0;
  int32_t endX_ = 0, endY_ = 0;
  double startTime_ = 0;
  double speedX_ = 0, speedY_ = 0;
  int followMouse_ = 0;
  platform::input::EventDispatcher::ListenerId tick_ = 0;
};

}  // namespace orvo::framework::component
