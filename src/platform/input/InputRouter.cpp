/*
 * Turns raw pointer, wheel and key input into events on the display tree. Pointer entry points
 * store the new position, hit-test it, report a changed target as out then over, and then send the
 * main event. Everything sent through send() may be followed by re-targeting, which can send more
 * events from inside the current call. Listeners can also call back into the router, so pointers
 * are looked up again by id after a dispatch and targets are held weakly. Mouse events share one
 * position, button flag and over target, whichever pointer drives them.
 */
#include "platform/input/InputRouter.h"

#include <algorithm>

#include "platform/input/HitTest.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TextEvent.h"
#include "platform/input/TouchEvent.h"

namespace orvo::platform::input {

using display::Point;

namespace {
// Re-targeting that keeps changing switches is cut off after this many rounds.
constexpr int kMaxRetargetRounds = 8;
}  // namespace

InputRouter::InputRouter(display::Stage& stage)
    : stage_(stage), switchEpoch_(display::InteractiveObject::inputSwitchEpoch()) {}

InputRouter::~InputRouter() = default;

InputRouter::Pointer* InputRouter::find(int id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [id](const Pointer& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

InputRouter::Target InputRouter::hit(Point p) const { return HitTest::findTarget(stage_, p); }

// Gives null both for a destroyed object and for one that has left this stage, so callers need a
// single check.
InputRouter::Target InputRouter::live(const std::weak_ptr<display::InteractiveObject>& w) const {
  auto t = w.lock();
  return t && t->stage() == &stage_ ? t : nullptr;
}

// The stage is checked again here because an earlier listener in the same gesture may have removed
// the target.
void InputRouter::send(const Target& target, const std::shared_ptr<Event>& event) {
  if (!target || target->stage() != &stage_) return;
  target->dispatchEvent(event);
  retargetIfSwitchesChanged();
}

void InputRouter::sendTouch(std::u16string_view type, const Target& target, const Pointer& p,
                            const Target& related) {
  if (!target) return;
  auto e = std::make_shared<TouchEvent>(type, p.id, p.primary, p.position,
                                        target->globalToLocal(p.position));
  e->setRelatedObject(related);
  send(target, e);
}

void InputRouter::sendMouse(std::u16string_view type, const Target& target, const Target& related,
                            int delta) {
  if (!target) return;
  auto e = std::make_shared<MouseEvent>(type, mousePosition_, target->globalToLocal(mousePosition_),
                                        mouseButton_, delta);
  e->setRelatedObject(related);
  send(target, e);
}

// Stores the new target before sending, so a nested re-targeting compares against it and does not
// repeat the same out/over pair. An old target that left the stage gets no out event, and the new
// one then sees a null related object.
void InputRouter::trackTouch(Pointer& p) {
  Target now = hit(p.position);
  Target old = live(p.over);
  if (now == old) return;
  p.over = now;
  // Copies: a listener may end the pointer and with it `p`.
  Pointer copy = p;
  if (old) sendTouch(TouchEvent::TOUCH_OUT, old, copy, now);
  if (now) sendTouch(TouchEvent::TOUCH_OVER, now, copy, old);
}

void InputRouter::trackMouse() {
  Target now = hit(mousePosition_);
  Target old = live(mouseOver_);
  if (now == old) return;
  mouseOver_ = now;
  if (old) sendMouse(MouseEvent::MOUSE_OUT, old, now);
  if (now) sendMouse(MouseEvent::MOUSE_OVER, now, old);
}

// Listeners change switches, send() calls this, and the events sent here come back through send(),
// so the depth counter bounds the recursion. The epoch is stored before tracking, so only changes
// made by those nested events start another round.
void InputRouter::retargetIfSwitchesChanged() {
  if (retargetDepth_ >= kMaxRetargetRounds) return;
  if (display::InteractiveObject::inputSwitchEpoch() == switchEpoch_) return;
  switchEpoch_ = display::InteractiveObject::inputSwitchEpoch();
  ++retargetDepth_;
  if (touchMode()) {
    // Ids are collected first because listeners may add or remove pointers, which would invalidate
    // iterators into the vector.
    std::vector<int> ids;
    for (const Pointer& p : pointers_) ids.push_back(p.id);
    for (int id : ids)
      if (Pointer* p = find(id)) trackTouch(*p);
  }
  if (mouseKnown_) trackMouse();
  --retargetDepth_;
}

void InputRouter::pointerDown(int id, double x, double y) {
  if (find(id)) return;
  // Must be computed before the push. With fingers 1 and 2 down and 1 lifted, a new finger 3 is
  // not primary, because finger 2 is still in the list.
  const bool primary = pointers_.empty() && !mouseButton_;
  pointers_.push_back({id, primary, {x, y}, {}, {}});
  Target target = hit({x, y});
  if (primary) {
    // A hit on the bare stage returns the stage itself, which counts as no focus target.
    auto* self = static_cast<display::InteractiveObject*>(&stage_);
    stage_.setFocus(target && target.get() != self ? target : nullptr);
  }
  if (touchMode()) {
    if (Pointer* p = find(id)) trackTouch(*p);
    if (Pointer* p = find(id)) {
      // Recorded after the over events, so a target changed by their listeners is the one a later
      // tap is compared with.
      p->began = p->over;
      sendTouch(TouchEvent::TOUCH_BEGIN, live(p->over), *p);
    }
  }
  if (primary) {
    mousePosition_ = {x, y};
    mouseKnown_ = true;
    mouseButton_ = true;
    trackMouse();
    Target over = live(mouseOver_);
    mouseDownTarget_ = over;
    sendMouse(MouseEvent::MOUSE_DOWN, over);
  }
}

void InputRouter::pointerMove(int id, double x, double y) {
  Pointer* p = find(id);
  if (!p) return;
  p->position = {x, y};
  // Copied now because `p` may dangle once a listener has run.
  const bool primary = p->primary;
  if (touchMode()) {
    trackTouch(*p);
    if ((p = find(id))) sendTouch(TouchEvent::TOUCH_MOVE, live(p->over), *p);
  }
  // The button flag is tested again because a touch listener may already have ended this pointer,
  // and with it the press.
  if (primary && mouseButton_) {
    mousePosition_ = {x, y};
    trackMouse();
    sendMouse(MouseEvent::MOUSE_MOVE, live(mouseOver_));
  }
}

void InputRouter::pointerUp(int id, double x, double y) {
  Pointer* p = find(id);
  if (!p) return;
  p->position = {x, y};
  const bool primary = p->primary;
  if (touchMode()) {
    trackTouch(*p);
    if ((p = find(id))) {
      Pointer copy = *p;
      Target over = live(copy.over);
      sendTouch(TouchEvent::TOUCH_END, over, copy);
      // `began` is resolved after touchEnd went out, so an object its listener took off the stage
      // gets no tap.
      if (over && over == live(copy.began)) sendTouch(TouchEvent::TOUCH_TAP, over, copy);
      // The point is gone: nothing is under it any more.
      if ((p = find(id))) over = live(p->over);
      // Removed before the last touchOut, so re-targeting caused by that event cannot send this
      // point a new touchOver.
      std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
      sendTouch(TouchEvent::TOUCH_OUT, over, copy);
    }
  }
  // Covers input mode None, where the touch branch above did not run.
  std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
  if (primary && mouseButton_) {
    mousePosition_ = {x, y};
    trackMouse();
    Target over = live(mouseOver_);
    // The press is read and cleared before mouseUp goes out, so that event reports the button as
    // up and a listener can start a new press. Pressed on A and released over B, B gets mouseUp
    // and A gets releaseOutside.
    Target pressed = live(mouseDownTarget_);
    mouseButton_ = false;
    mouseDownTarget_.reset();
    sendMouse(MouseEvent::MOUSE_UP, over);
    if (pressed && pressed == over)
      sendMouse(MouseEvent::CLICK, over);
    else if (pressed)
      sendMouse(MouseEvent::RELEASE_OUTSIDE, pressed);
  }
}

void InputRouter::mouseHover(double x, double y) {
  // While the button is held, the primary pointer's moves drive the mouse instead.
  if (mouseButton_) return;
  mousePosition_ = {x, y};
  mouseKnown_ = true;
  trackMouse();
  sendMouse(MouseEvent::MOUSE_MOVE, live(mouseOver_));
}

void InputRouter::mouseWheel(double x, double y, int delta) {
  mousePosition_ = {x, y};
  mouseKnown_ = true;
  // Hit-tests directly and leaves the over target alone, so a wheel turn at a new position sends
  // no out/over by itself.
  sendMouse(MouseEvent::MOUSE_WHEEL, hit({x, y}), nullptr, delta);
}

void InputRouter::rightClick(double x, double y) {
  mousePosition_ = {x, y};
  mouseKnown_ = true;
  sendMouse(MouseEvent::RIGHT_CLICK, hit({x, y}));
}

bool InputRouter::keyDown(uint32_t keyCode, uint32_t charCode, KeyModifiers modifiers) {
  Target target = stage_.focus();
  auto e = std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_DOWN, keyCode, charCode, modifiers);
  if (target)
    send(target, e);
  else
    stage_.dispatchEvent(e);
  return !e->isDefaultPrevented();
}

bool InputRouter::keyUp(uint32_t keyCode, uint32_t charCode, KeyModifiers modifiers) {
  Target target = stage_.focus();
  auto e = std::make_shared<KeyboardEvent>(KeyboardEvent::KEY_UP, keyCode, charCode, modifiers);
  if (target)
    send(target, e);
  else
    stage_.dispatchEvent(e);
  return !e->isDefaultPrevented();
}

void InputRouter::textInput(std::u16string text) {
  if (Target target = stage_.focus()) send(target, std::make_shared<TextEvent>(std::move(text)));
}

}  // namespace orvo::platform::input
