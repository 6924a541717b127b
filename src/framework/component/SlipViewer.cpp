/*
 * Runs a swipe carousel on three recycled slots: the pointer moves the centre slot and
 * placeSides() puts the other two beside it. A press claims Container::canScroll and starts a
 * drag; the release hands the flag back, turns the slots when the drag went far or fast enough,
 * and starts a per-frame snap that brings the centre back to x 0. dragging_ marks the time between
 * press and release, while tick_ and speed_ belong to the snap. refresh() has to build the slots
 * first, since no drag can start without a centre slot.
 */
#include "framework/component/SlipViewer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/ArrayList.h"
#include "framework/component/Container.h"
#include "framework/reflect/Reflect.h"
#include "framework/system/IMain.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/input/Event.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"

namespace orvo::framework::component {

using platform::input::Event;
using platform::value::makeFunction;
using platform::value::Value;

namespace {

bool onIOS() {
  // Without a main object the answer is false, so the 10 pixel threshold in drag() applies.
  const system::IMain* main = system::OrvoSystem::Main();
  return main && main->isIOS();
}

}  // namespace

SlipViewer::SlipViewer() {
  // The viewer outlives its own events table, so the hooks may hold it by pointer.
  const Value down(makeFunction([this](const Value&, const Value& e) { press(e); }));
  const Value move(makeFunction([this](const Value&, const Value& e) { drag(e); }));
  const Value up(makeFunction([this](const Value&, const Value& e) { release(e); }));
  addOrRemoveEvent(u"mouseDown", down, u"begin");
  addOrRemoveEvent(u"mouseMove", move, u"begin");
  addOrRemoveEvent(u"mouseUp", up, u"begin");
  // Sharing the release handler ends a drag whose pointer went up outside the viewer too;
  // otherwise canScroll would stay false for the whole app.
  addOrRemoveEvent(u"releaseOutside", up, u"begin");
}

// The frame listener captures this, so it is removed before the object goes.
SlipViewer::~SlipViewer() { stopSnap(); }

std::u16string SlipViewer::classPath() const { return std::u16string(kClassPath); }

Value SlipViewer::getProperty(std::u16string_view name) const {
  if (name == u"classPath") return slotClassPath;
  if (name == u"args") return args;
  if (name == u"dataProvider") return dataProvider ? Value(dataProvider) : Value::null();
  if (name == u"selectedIndex") return Value(selectedIndex);
  if (name == u"gap") return Value(gap);
  if (name == u"loadMoreData") return loadMoreData;
  return UIComponent::getProperty(name);
}

// Only stores the value: the slots keep what they show until refresh() builds them anew.
bool SlipViewer::setProperty(std::u16string_view name, Value v) {
  if (name == u"classPath") {
    slotClassPath = std::move(v);
  } else if (name == u"args") {
    args = std::move(v);
  } else if (name == u"dataProvider") {
    dataProvider = v.as<ArrayList>();
  } else if (name == u"selectedIndex") {
    selectedIndex = v.toInt32();
  } else if (name == u"gap") {
    gap = v.toNumber();
  } else if (name == u"loadMoreData") {
    loadMoreData = std::move(v);
  } else {
    return UIComponent::setProperty(name, std::move(v));
  }
  return true;
}

int32_t SlipViewer::count() const { return dataProvider ? dataProvider->length() : 0; }

// Answers null when the reflected object is not a UIComponent. The index may be -1 or count(), as
// the neighbours of the first and last item are built as well.
std::shared_ptr<UIComponent> SlipViewer::makeSlot(int32_t index) {
  auto slot =
      std::dynamic_pointer_cast<UIComponent>(reflect::Reflect::reflect(slotClassPath).asInstance());
  if (!slot) return nullptr;
  slot->sizeChange(width(), height());
  slot->setArgs(args);
  slot->refresh();
  addChild(slot);
  setItemValue(*slot, index);
  // Comes last because the refresh and the item's data can change the slot's height.
  slot->setY((height() - slot->height()) / 2);
  return slot;
}

// Drops the old slots before building, so a return on a missing class path or an empty list leaves
// the viewer without slots.
void SlipViewer::refresh() {
  stopSnap();
  left_.reset();
  center_.reset();
  right_.reset();
  clearChildren();
  removeChildren();
  UIComponent::refresh();
  if (slotClassPath.isNullish() || (slotClassPath.isString() && slotClassPath.asString().empty()))
    return;
  const int32_t n = count();
  if (n == 0) return;
  // The empty list has to be ruled out before this, as std::clamp needs a lower bound no greater
  // than the upper one. With 3 items, an index of 7 becomes 2.
  selectedIndex = std::clamp(selectedIndex, 0, n - 1);
  center_ = makeSlot(selectedIndex);
  if (!center_) return;
  right_ = makeSlot(selectedIndex + 1);
  left_ = makeSlot(selectedIndex - 1);
  // It is all three slots or none: placeSides() and the turns test at most the centre and then use
  // both sides unchecked.
  if (!right_ || !left_) {
    left_.reset();
    center_.reset();
    right_.reset();
    clearChildren();
    return;
  }
  center_->setX(0);
  placeSides();
}

void SlipViewer::destory() {
  stopSnap();
  left_.reset();
  center_.reset();
  right_.reset();
  UIComponent::destory();
}

void SlipViewer::addDataItem(const Value& item, int32_t index) {
  if (!dataProvider) dataProvider = ArrayList::make();
  if (index == -1)
    dataProvider->addItem(item);
  else
    dataProvider->addItemAt(item, index);
}

void SlipViewer::setItemValue(UIComponent& ui, int32_t index) {
  // The range test lets callers pass the index just past either end; the slot's data is then left
  // untouched.
  if (index >= 0 && index < count()) ui.setData(dataProvider->getItemAt(index));
  ui.setValue(Value::null());
}

void SlipViewer::placeSides() {
  if (!center_) return;
  left_->setX(center_->x() - left_->width() - gap);
  right_->setX(center_->x() + center_->width() + gap);
}

// Recycles the old left slot as the new right one, so only that slot needs new data. Nothing jumps
// on screen: with width 300, gap 10 and the centre at -160, the right slot stands at 150 and
// becomes the centre there, and placeSides() puts the old centre back at -160. The caller makes
// sure that a next item exists.
void SlipViewer::turnNext() {
  std::swap(left_, center_);   // left <- centre, centre <- old left
  std::swap(center_, right_);  // centre <- old right, right <- old left
  ++selectedIndex;
  setItemValue(*right_, selectedIndex + 1);
  right_->setY((height() - right_->height()) / 2);
  placeSides();
}

// The mirror of turnNext(): the old right slot is refilled as the new left one. The caller makes
// sure that selectedIndex is above 0.
void SlipViewer::turnPrevious() {
  std::swap(right_, center_);  // right <- centre, centre <- old right
  std::swap(center_, left_);   // centre <- old left, left <- old right
  --selectedIndex;
  setItemValue(*left_, selectedIndex - 1);
  left_->setY((height() - left_->height()) / 2);
  placeSides();
}

// NaN marks an event that is neither mouse nor touch; press() and drag() ignore it and release()
// substitutes the press position.
double SlipViewer::pointerX(const Value& event) const {
  if (auto m = event.as<platform::input::MouseEvent>())
    return globalToLocal({m->stageX(), m->stageY()}).x;
  if (auto t = event.as<platform::input::TouchEvent>())
    return globalToLocal({t->stageX(), t->stageY()}).x;
  return NAN;
}

void SlipViewer::press(const Value& event) {
  // A false flag means that a scroll or drag already holds it, so this press only halts a running
  // snap.
  if (!Container::canScroll) {
    stopSnap();
    return;
  }
  // While a snap is moving, a press is refused. drag() sets the centre to the bare pointer offset,
  // which assumes that it started from 0.
  if (speed_ != 0 || !center_) return;
  const double x = pointerX(event);
  if (std::isnan(x)) return;
  pressX_ = x;
  pressTime_ = Container::getTime();
  dragging_ = true;
  Container::canScroll = false;
}

void SlipViewer::drag(const Value& event) {
  if (!dragging_ || Container::canScroll || !center_) return;
  const double x = pointerX(event);
  if (std::isnan(x)) return;
  const double dx = x - pressX_;
  // Testing mouseChildren() first switches the slots' input off just once per drag; frame()
  // switches it on again when the snap ends.
  if (mouseChildren() && (onIOS() || std::abs(dx) > 10)) setMouseChildren(false);
  // Pulling right on the first item or left on the last is damped: an offset of 90 moves the
  // centre by 30.
  const bool resist = (dx > 0 && selectedIndex == 0) || (dx < 0 && selectedIndex == count() - 1);
  center_->setX(resist ? dx / 3 : dx);
  placeSides();
}

void SlipViewer::release(const Value& event) {
  if (!dragging_ || !center_) return;
  dragging_ = false;
  // Given back before anything else can return or call out, so scrolling elsewhere works again in
  // every case.
  Container::canScroll = true;
  double x = pointerX(event);
  // Makes the speed 0, which leaves the decision to the centre's position alone.
  if (std::isnan(x)) x = pressX_;
  // At least 1, so a press and release with the same time stamp do not divide by zero.
  const double elapsed = std::max(1.0, Container::getTime() - pressTime_);
  const double v = (x - pressX_) / elapsed;
  const double limit = 0.05 * system::Theme::dpi;
  const double w = width();
  // The speed is the average over the whole drag, negative towards the next item. On the last item
  // this branch is still taken but turns nothing, and the snap pulls the centre back.
  if (v < -limit || center_->x() < -w / 2) {
    if (selectedIndex < count() - 1) turnNext();
  } else if ((v > limit || center_->x() > w / 2) && selectedIndex > 0) {
    turnPrevious();
  }
  if (!loadMoreData.isNullish() && (selectedIndex == 0 || selectedIndex == count() - 1)) {
    if (const auto f = loadMoreData.asFunction()) {
      const Value value = center_->getValue();
      const Value index(selectedIndex);
      // A callback declaring at most one parameter gets the value alone. Both arguments are read
      // after the turn, so they describe the item now in the centre.
      if (f->arity() <= 1)
        f->call({value});
      else
        f->call({value, index});
    }
    if (selectedIndex == 0) selectedIndex = 1;
    if (selectedIndex >= count()) selectedIndex = std::max(0, count() - 1);
  }
  startSnap();
}

// The centre is tested again because the loadMoreData callback runs just before and may have
// cleared the slots. The tick_ test keeps a single frame listener.
void SlipViewer::startSnap() {
  if (!center_) return;
  speed_ = center_->x() / 5;
  if (tick_ == 0) tick_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { frame(); });
}

// Zeroing speed_ also lets press() accept a new drag.
void SlipViewer::stopSnap() {
  if (tick_ != 0) removeEventListener(Event::ENTER_FRAME, tick_);
  tick_ = 0;
  speed_ = 0;
}

void SlipViewer::frame() {
  if (!center_) {
    stopSnap();
    return;
  }
  const double x = center_->x();
  // Ends the snap when the rest is no longer than one step, so the centre never overshoots. From
  // 100 the step is 20: four frames give 80, 60, 40 and 20, and the fifth sets 0.
  if (x == 0 || std::abs(x) <= std::abs(speed_)) {
    stopSnap();
    setMouseChildren(true);
    center_->setX(0);
    placeSides();
    // Called after the snap state is cleared and the slots are in place, so an override sees the
    // viewer at rest.
    displayCurrent();
    return;
  }
  center_->setX(x - speed_);
  placeSides();
}

platform::value::ClassInfo SlipViewer::classInfo() {
  platform::value::ClassInfo c;
  c.path = std::u16string(kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<SlipViewer>(); };
  return c;
}

namespace {
// Constructed during static initialisation, which registers the class without a call from
// elsewhere.
const platform::value::ClassRegistration registration{[] { return SlipViewer::classInfo(); }};
}  // namespace

}  // namespace orvo::framework::component
