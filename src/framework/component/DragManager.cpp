/*
 * Runs at most one drag at a time, for the mouse or for one touch point. startDrag records the
 * target and the grab offset, draging moves the target and tells the component beneath it, and
 * stopDrag or releasedOutside leads to endDrag, which runs the drop and end handlers before finish
 * clears up. All of them share one process-wide status, while the single DragManager instance is
 * the layer that carries targets without a parent of their own.
 */
#include "framework/component/DragManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "framework/system/OrvoSystem.h"
#include "platform/debug/Trace.h"
#include "platform/input/Event.h"
#include "platform/input/HitTest.h"
#include "platform/input/MouseEvent.h"
#include "platform/input/TouchEvent.h"
#include "platform/loop/MainLoop.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/IllegalOperationError.h"

namespace orvo::framework::component {

using platform::display::DisplayObject;
using platform::display::Point;
using platform::input::HitTest;
using platform::value::Instance;
using platform::value::Value;

namespace {

struct DragStatus {
  int state = DragManager::NO_DRAG;
  // Weak, so a drag does not keep its target alive; users of it must expect lock() to give null.
  std::weak_ptr<UIComponent> target;
  Point start;           // stage pixels
  Point grab;            // the pointer's offset from the target's position, in its parent's space
  int touchPointId = 0;  // the touch point of a touch drag
  bool primary = false;  // whether that touch point also acts as the mouse
  // Lets finish notice that a handler has started another drag in the meantime.
  uint64_t generation = 0;  // counts started drags
  // When the quiet time after a drag runs out, not when the drag ended; unset if the last drag
  // hardly moved.
  std::optional<double> endTime;
};

DragStatus& status() {
  static DragStatus s;
  return s;
}

// A non-owning pointer, set by the constructor and cleared by the destructor.
DragManager*& layerSlot() {
  static DragManager* layer = nullptr;
  return layer;
}

// What the drag needs of a pointer event.
struct Pointer {
  bool mouse;
  Point stage;
  int touchPointId;
  bool primary;
};

// Events that are neither mouse nor touch give nullopt, which makes the drag methods ignore them.
std::optional<Pointer> pointerOf(const Value& event) {
  if (auto m = event.as<platform::input::MouseEvent>())
    return Pointer{true, {m->stageX(), m->stageY()}, 0, true};
  if (auto t = event.as<platform::input::TouchEvent>())
    return Pointer{false, {t->stageX(), t->stageY()}, t->touchPointID(), t->isPrimaryTouchPoint()};
  return std::nullopt;
}

// Whether the event belongs to the running drag: a mouse event to a mouse drag, an event of
// the dragging touch point to a touch drag.
bool ofRunningDrag(const Pointer& p) {
  const DragStatus& s = status();
  if (p.mouse) return s.state == DragManager::MOUSE_DRAGING;
  return s.state == DragManager::TOUCH_DRAGING && p.touchPointId == s.touchPointId;
}

void stopPropagation(const Value& event) {
  if (auto e = event.as<platform::input::Event>()) e->stopPropagation();
}

// An empty text counts as no handler, just like null.
bool isSet(const Value& handler) {
  return !handler.isNullish() && !(handler.isString() && handler.asString().empty());
}

// The display object under the pointer, the dragged subtree left out.
std::shared_ptr<DisplayObject> objectUnder(UIComponent& target, Point stage) {
  return HitTest::objectUnderPoint(*target.root(), stage, &target);
}

// A negative size is allowed: from 50 with size -30 limits the value to 20 through 50. A bound
// that is not finite leaves the axis free.
double clampAxis(double v, double from, double size) {
  if (!std::isfinite(from) || !std::isfinite(size)) return v;
  const double lo = std::min(from, from + size), hi = std::max(from, from + size);
  return std::clamp(v, lo, hi);
}

// The end of a drag after its event was accepted: steps that must complete even when a
// handler raises an error, so that no component stays on the layer and input is not lost. A
// drag that a handler started meanwhile (another generation) is left alone.
void finish(const std::shared_ptr<UIComponent>& target, uint64_t generation, Point start,
            Point end) {
  DragStatus& s = status();
  DragManager* layer = layerSlot();
  if (s.generation != generation) return;
  // Only a target still on the layer is removed; one dragged inside its own parent stays there.
  if (target && layer && target->parent() == layer) layer->removeChild(target.get());
  s.target.reset();
  // Each axis is compared on its own, so the diagonal distance plays no part.
  const bool moved = std::abs(end.x - start.x) > DragManager::kStillDistance ||
                     std::abs(end.y - start.y) > DragManager::kStillDistance;
  if (moved)
    s.endTime = platform::loop::MainLoop::monotonicNow() + DragManager::kQuietTimeMs;
  else
    s.endTime.reset();
}

}  // namespace

DragManager::DragManager() {
  if (layerSlot() != nullptr)
    throw platform::value::IllegalOperationError(u"DragManager不可重复初始化");
  layerSlot() = this;
  setBackground(false);
  setBorder(false);
}

DragManager::~DragManager() {
  if (layerSlot() == this) layerSlot() = nullptr;
}

std::u16string DragManager::classPath() const { return std::u16string(kClassPath); }

DragManager* DragManager::layer() { return layerSlot(); }

int DragManager::dragState() { return status().state; }

std::shared_ptr<UIComponent> DragManager::currentDragTarget() { return status().target.lock(); }

double DragManager::dragEndTime() { return status().endTime.value_or(0); }

bool DragManager::inputSuppressed() {
  const DragStatus& s = status();
  // A running drag is never suppressed by the quiet time of the one before.
  return s.state == NO_DRAG && s.endTime && platform::loop::MainLoop::monotonicNow() <= *s.endTime;
}

// Forgets the drag at once: no handler runs, and the target is not taken off the layer.
void DragManager::reset() { status() = DragStatus{}; }

void DragManager::startDrag(const std::shared_ptr<UIComponent>& target, const Value& event) {
  const std::optional<Pointer> p = pointerOf(event);
  if (!target || !p) return;
  DragStatus& s = status();
  // Starting the drag again for the component already being dragged changes nothing, so its start
  // and grab offset are kept.
  if (s.state != NO_DRAG && s.target.lock() == target) return;
  DragManager* layer = layerSlot();
  // Tested before anything is changed, so a refused start leaves a running drag and the event's
  // propagation alone.
  if (!target->parent() && !layer) {
    platform::debug::Trace::write(
        u"DragManager.startDrag: no drag layer for a component "
        u"without a parent; the drag does not start");
    return;
  }
  stopPropagation(event);
  // The running drag ends first, also when the new one comes from the other kind of pointer.
  if (s.state != NO_DRAG) endDrag(event, p->stage);
  // The parent must be set before the grab offset is computed below, as that offset is in the
  // parent's coordinates.
  if (!target->parent()) layer->addChild(target);
  s.target = target;
  s.state = p->mouse ? MOUSE_DRAGING : TOUCH_DRAGING;
  s.start = p->stage;
  s.touchPointId = p->touchPointId;
  s.primary = p->primary;
  ++s.generation;
  // If the pointer is at 120 in the parent and the target at 100, the grab offset is 20; with the
  // pointer later at 150, follow puts the target at 130.
  const Point local = target->parent()->globalToLocal(p->stage);
  s.grab = {local.x - target->x(), local.y - target->y()};
  // Comes last so that the handler already finds the drag running and its target set.
  target->executeEvent(target->dragStart(), event);
}

void DragManager::draging(const Value& event) {
  const std::optional<Pointer> p = pointerOf(event);
  if (!p || status().state == NO_DRAG || !ofRunningDrag(*p)) return;
  stopPropagation(event);
  auto target = status().target.lock();
  if (!target) return;
  // The target moves before its handler runs, so the handler reads the new position;
  // DesignSupport::draging depends on this.
  follow(*target, p->stage);
  target->executeEvent(target->draging(), event);
  if (target->dropEnabled()) {
    auto under = objectUnder(*target, p->stage);
    if (auto over = dropTarget(under.get(), u"dragOver"))
      over->executeEvent(over->dragOver(), event);
  }
}

void DragManager::stopDrag(const Value& event) {
  if (status().state == NO_DRAG) return;
  const std::optional<Pointer> p = pointerOf(event);
  if (!p || !ofRunningDrag(*p)) return;
  endDrag(event, p->stage);
}

void DragManager::releasedOutside(const Value& event) {
  const DragStatus& s = status();
  const std::optional<Pointer> p = pointerOf(event);
  // A primary touch point also acts as the mouse, so a mouse release may end its drag. stopDrag
  // would refuse that event as belonging to the other kind of pointer.
  if (s.state == TOUCH_DRAGING && s.primary && p && p->mouse) {
    endDrag(event, p->stage);
    return;
  }
  stopDrag(event);
}

void DragManager::endDrag(const Value& event, Point end) {
  DragStatus& s = status();
  // This shared pointer keeps the target alive through the handlers, even if one of them removes
  // it from its parent.
  auto target = s.target.lock();
  const uint64_t generation = s.generation;
  const Point start = s.start;
  // Looked up before any handler runs, because a handler may take the target out of the tree that
  // is searched.
  std::shared_ptr<DisplayObject> under = target ? objectUnder(*target, end) : nullptr;
  stopPropagation(event);
  // Cleared before the handlers, so a startDrag called from one of them does not end this drag a
  // second time. The target stays recorded until finish, so currentDragTarget still answers inside
  // them.
  s.state = NO_DRAG;
  try {
    // The drop handler runs before the target's own dragEnd; if it throws, dragEnd is skipped but
    // finish still runs.
    if (target && target->dropEnabled()) {
      if (auto drop = dropTarget(under.get(), u"dragDrop"))
        drop->executeEvent(drop->dragDrop(), event);
    }
    if (target) target->executeEvent(target->dragEnd(), event);
  } catch (...) {
    finish(target, generation, start, end);
    throw;
  }
  finish(target, generation, start, end);
}

// Climbs from the object under the pointer to the nearest component with a handler of this kind.
// Components without one are passed over, so a container can take drops made on its children. The
// climb ends without a result at an OrvoSystem or at the top of the tree.
std::shared_ptr<UIComponent> DragManager::dropTarget(const DisplayObject* from,
                                                     std::u16string_view kind) {
  for (const DisplayObject* o = from; o; o = o->parent()) {
    if (dynamic_cast<const system::OrvoSystem*>(o)) return nullptr;
    auto* c = dynamic_cast<const UIComponent*>(o);
    if (!c) continue;
    const Value& handler = kind == u"dragOver" ? c->dragOver() : c->dragDrop();
    if (!isSet(handler)) continue;
    // The weak pointer is to a const Instance, so constness is cast away and the type restored. An
    // object that no shared pointer owns gives null, and the climb goes on.
    auto shared = std::dynamic_pointer_cast<UIComponent>(
        std::const_pointer_cast<Instance>(c->weak_from_this().lock()));
    if (shared) return shared;
  }
  return nullptr;
}

void DragManager::follow(UIComponent& target, Point stage) {
  const platform::display::DisplayObjectContainer* parent = target.parent();
  if (!parent) return;
  const Point local = parent->globalToLocal(stage);
  double x = local.x - status().grab.x;
  double y = local.y - status().grab.y;
  // The limits apply to the target's position in its parent's coordinates, not to the pointer, and
  // do not take the target's size into account.
  if (const auto bounds = target.dragBounds()) {
    x = clampAxis(x, bounds->x, bounds->width);
    y = clampAxis(y, bounds->y, bounds->height);
  }
  target.moveTo(x, y);
}

namespace {
// Registers the class during static initialization. Creating it by path runs the constructor, so
// the rule of a single instance holds there too.
const platform::value::ClassRegistration registration{[] {
  platform::value::ClassInfo c;
  c.path = std::u16string(DragManager::kClassPath);
  c.basePath = std::u16string(UIComponent::kClassPath);
  c.factory = [] { return std::make_shared<DragManager>(); };
  return c;
}};
}  // namespace

}  // namespace orvo::framework::component
