/*
 * Turns a press, its moves and its release into scrolling of the owning container. press() notes
 * the start point and time, move() shifts the position by each step of the finger, and release()
 * turns the whole distance into a speed and starts a per-frame listener, which runs fling() or
 * springBack() until rest() removes it. The container's position fields are written directly here,
 * which is what lets them overshoot; release() and endTracking() use its setters to come back into
 * range. A static list of tracking gestures lets one release end the others.
 */
#include "framework/component/ScrollGesture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/component/Container.h"
#include "framework/component/Label.h"
#include "framework/system/IMain.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/display/Stage.h"
#include "platform/input/Event.h"
#include "platform/input/MouseEvent.h"
#include "platform/loop/MainLoop.h"

namespace orvo::framework::component {

using platform::input::Event;
using platform::input::MouseEvent;
using platform::value::Value;
using system::Theme;

namespace {

// The gestures that track a press now (at most one per container).
std::vector<ScrollGesture*>& trackingGestures() {
  // The pointers are not owned: release, cancel and the destructor each take the gesture out, so
  // that no entry outlives its object.
  static std::vector<ScrollGesture*> gestures;
  return gestures;
}

bool onIOS() {
  const system::IMain* main = system::OrvoSystem::Main();
  return main && main->isIOS();
}

// Frames per second of the display the container is on.
double frameRate(const Container& c) {
  if (const platform::display::Stage* stage = c.stage()) return stage->frameRate();
  if (const platform::loop::MainLoop* loop = platform::loop::MainLoop::current())
    return loop->frameRate();
  return 60;
}

int32_t cut(double v) { return Value(v).toInt32(); }

bool outOfRange(double position, double maximum) { return position < 0 || position > maximum; }

// One step of a drag or a fling along an axis: a step that would end outside [0, maximum]
// is taken at `beyond` times its length instead.
double stepped(double position, double delta, double maximum, double beyond) {
  // At position 10 with delta 30 and beyond 0.25 the full step would reach -20, so the result is
  // 10 - 7.5 = 2.5. Only the full step is tested; the shortened one may still end in range.
  const double p = position - delta;
  return outOfRange(p, maximum) ? position - delta * beyond : p;
}

}  // namespace

ScrollGesture::ScrollGesture(Container& owner) : owner_(owner) {}

ScrollGesture::~ScrollGesture() {
  removeTick();
  std::erase(trackingGestures(), this);
}

bool ScrollGesture::pointer(const Value& event, double& x, double& y) const {
  auto mouse = event.as<MouseEvent>();
  // x and y stay untouched here; release() relies on that to fall back on the last tracked point.
  if (!mouse) return false;
  const platform::display::Point p = owner_.globalToLocal({mouse->stageX(), mouse->stageY()});
  x = p.x;
  y = p.y;
  return true;
}

void ScrollGesture::press(const Value& event) {
  // Comes before the checks, so a press stops a running fling even when it starts no tracking.
  removeTick();
  if (!Container::canScroll) return;
  if (!owner_.verticalScrollEnabled() && !owner_.horizontalScrollEnabled()) return;
  double x = 0, y = 0;
  if (!pointer(event, x, y)) return;
  mouseDowned_ = true;
  startTime_ = Container::getTime();
  startX_ = endX_ = cut(x);
  startY_ = endY_ = cut(y);
  auto& gestures = trackingGestures();
  if (std::find(gestures.begin(), gestures.end(), this) == gestures.end()) gestures.push_back(this);
}

void ScrollGesture::move(const Value& event) {
  if (!mouseDowned_) return;
  double x = 0, y = 0;
  if (!pointer(event, x, y)) return;
  Container& c = owner_;
  const bool horizontal = c.horizontalScrollEnabled();
  const bool vertical = c.verticalScrollEnabled();
  // The distance is taken from the press point, not from the last move, so small slow steps add
  // up.
  if (c.mouseChildren()) {
    // Screen pixels, not scaled: the slop of a finger that means to tap.
    if (onIOS() || (horizontal && std::abs(x - startX_) > 10) ||
        (vertical && std::abs(y - startY_) > 10))
      c.setMouseChildren(false);
  }
  if (horizontal)
    c.horizontalScrollPosition_ =
        stepped(c.horizontalScrollPosition_, x - endX_, c.horizontalMaxScrollPosition_, 0.25);
  if (vertical) {
    c.verticalScrollPosition_ =
        stepped(c.verticalScrollPosition_, y - endY_, c.verticalMaxScrollPosition_, 0.25);
    updatePullLabel();
  }
  if (horizontal || vertical) {
    endX_ = cut(x);
    endY_ = cut(y);
    c.updateScroll(true);
  }
}

void ScrollGesture::updatePullLabel() {
  Container& c = owner_;
  const std::shared_ptr<Label> label = c.scrollRefreshUI_;
  if (!label) return;
  const double r = Theme::ratio;
  const double L = label->height();
  const double V = c.verticalScrollPosition_;
  const double M = c.verticalMaxScrollPosition_;
  std::u16string text;
  std::optional<double> y;
  // The farther limits are tested first, as a position past them is past the nearer ones too. With
  // r 1, L 30 and M 500, pullDownComplete_ shows below -70 and pullDown_ from there to -20;
  // pullUp_ starts above 520 and pullUpComplete_ above 570. Only the two nearer cases place the
  // label, and in between it is left as it is.
  if (V < -40 * r - L) {
    text = c.pullDownComplete_;
  } else if (V > M + L + 40 * r) {
    text = c.pullUpComplete_;
  } else if (V < -20 * r) {
    text = c.pullDown_;
    y = 20 * r;
  } else if (V > M + 20 * r) {
    text = c.pullUp_;
    y = c.height() - c.bottom() - 20 * r - L;
  } else {
    return;
  }
  // Not a value change: the container's change handler hears nothing of it.
  if (label->getText() != text) label->setValueWithOutChange(Value(text));
  if (y) label->setY(*y);
  label->setVisible(true);
}

void ScrollGesture::release(const Value& event) {
  if (!mouseDowned_) return;
  mouseDowned_ = false;
  std::erase(trackingGestures(), this);
  // No ancestor flings for the same release.
  if (auto e = event.as<Event>()) e->stopPropagation();
  Container& c = owner_;
  double x = endX_, y = endY_;
  pointer(event, x, y);
  // 100 ms at 60 frames per second make 6 frames, so a drag of 120 pixels gives a speed of 20.
  double frames = (Container::getTime() - startTime_) / (1000 / frameRate(c));
  // A gesture of no duration counts as one frame.
  if (!(frames > 0)) frames = 1;
  speedX_ = c.horizontalScrollEnabled() ? (x - startX_) / frames : 0;
  speedY_ = c.verticalScrollEnabled() ? (y - startY_) / frames : 0;
  // A press during a spring-back leaves -1 here, which would send the new fling to springBack().
  followMouse_ = 0;
  // A pull beyond an end is undone at once.
  c.setHorizontalScrollPosition(c.horizontalScrollPosition_);
  c.setVerticalScrollPosition(c.verticalScrollPosition_);
  startTick();
  endOtherTracking();
}

void ScrollGesture::endTracking() {
  mouseDowned_ = false;
  Container& c = owner_;
  c.setHorizontalScrollPosition(c.horizontalScrollPosition_);
  c.setVerticalScrollPosition(c.verticalScrollPosition_);
  if (const auto& label = c.scrollRefreshUI_) label->setVisible(false);
  c.updateScroll(false);
  c.setMouseChildren(true);
}

void ScrollGesture::endOtherTracking() {
  // A copy is walked, since the loop erases from the shared list.
  const std::vector<ScrollGesture*> others = trackingGestures();
  for (ScrollGesture* g : others) {
    if (g == this) continue;
    std::erase(trackingGestures(), g);
    g->endTracking();
  }
}

void ScrollGesture::cancel() {
  removeTick();
  mouseDowned_ = false;
  std::erase(trackingGestures(), this);
}

void ScrollGesture::startTick() {
  if (tick_) return;
  // The listener lives in the owner's own dispatcher, so it never outlives this gesture.
  tick_ = owner_.addEventListener(Event::ENTER_FRAME, [this](Event&) { frame(); });
}

void ScrollGesture::removeTick() {
  if (!tick_) return;
  owner_.removeEventListener(Event::ENTER_FRAME, tick_);
  tick_ = 0;
}

void ScrollGesture::frame() {
  if (followMouse_ == 0)
    fling();
  else
    springBack();
}

void ScrollGesture::fling() {
  Container& c = owner_;
  const double r = Theme::ratio;
  const bool horizontal = c.horizontalScrollEnabled();
  const bool vertical = c.verticalScrollEnabled();
  double& h = c.horizontalScrollPosition_;
  double& v = c.verticalScrollPosition_;
  const double hMax = c.horizontalMaxScrollPosition_;
  const double vMax = c.verticalMaxScrollPosition_;
  if (std::abs(speedX_) < 10 * r) speedX_ = 0;
  if (std::abs(speedY_) < 10 * r) speedY_ = 0;
  if (speedX_ == 0 && speedY_ == 0) {
    const bool hOut = horizontal && outOfRange(h, hMax);
    const bool vOut = vertical && outOfRange(v, vMax);
    if (!hOut && !vOut) {
      rest();
      return;
    }
    // A constant return speed: back within five frames.
    if (hOut) speedX_ = h < 0 ? -h / 5 : -(h - hMax) / 5;
    // A position of -50 gives +10, one 60 past the maximum gives -12. springBack() adds this
    // speed, whereas a fling subtracts its own.
    if (vOut) speedY_ = v < 0 ? -v / 5 : -(v - vMax) / 5;
    followMouse_ = -1;
    c.updateScroll(true);
    return;
  }
  if (horizontal) h = stepped(h, speedX_, hMax, 4);
  // Past an end a step counts fourfold. With r 1, v 5 and speed 20 the full step would reach -15,
  // so v becomes 5 - 80 = -75; the next frame would go beyond -100, where the cap below holds it
  // and zeroes the speed.
  if (vertical) v = stepped(v, speedY_, vMax, 4);
  // The speed falls against the direction of the whole drag.
  const double d = onIOS() ? 1.5 * r : r / 1.5;
  // A drag to the left has a negative speed and gets +d: with r 1, off iOS, -20 becomes about
  // -19.3. A stopped axis gets d as well, but that is below 10r, so the next frame zeroes it
  // before it moves anything.
  speedX_ += endX_ <= startX_ ? d : -d;
  speedY_ += endY_ <= startY_ ? d : -d;
  const double cap = 100 * r;
  if (h < -cap) {
    h = -cap;
    speedX_ = 0;
  } else if (h > hMax + cap) {
    h = hMax + cap;
    speedX_ = 0;
  }
  if (v < -cap) {
    v = -cap;
    speedY_ = 0;
  } else if (v > vMax + cap) {
    v = vMax + cap;
    speedY_ = 0;
  }
  c.updateScroll(true);
}

void ScrollGesture::springBack() {
  Container& c = owner_;
  // Each axis moves at its return speed and snaps onto its end when it gets there.
  auto axis = [](double& position, double& speed, double maximum) {
    // The 0.9 margin absorbs rounding and can save a frame: from -3 at 0.6 per frame the position
    // reaches about -0.6 in the fourth frame and snaps to 0.
    if (speed > 0) {
      position += speed;
      if (position > -0.9) {
        position = 0;
        speed = 0;
      }
    } else if (speed < 0) {
      position += speed;
      if (position < maximum + 0.9) {
        position = maximum;
        speed = 0;
      }
    }
    // An axis that needed no return has speed 0 and counts as done from the start.
    return speed == 0;
  };
  const bool hDone = axis(c.horizontalScrollPosition_, speedX_, c.horizontalMaxScrollPosition_);
  const bool vDone = axis(c.verticalScrollPosition_, speedY_, c.verticalMaxScrollPosition_);
  if (hDone && vDone)
    rest();
  else
    c.updateScroll(true);
}

void ScrollGesture::rest() {
  owner_.setMouseChildren(true);
  removeTick();
  owner_.updateScroll(false);
  // Comes last, when the listener is gone and the bar is updated, so that code run from here finds
  // the scroll finished.
  owner_.SCROLL_COMPLETE();
}

}  // namespace orvo::framework::component
