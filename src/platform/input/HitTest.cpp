#include "platform/input/HitTest.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace orvo::platform::input {

using display::DisplayObject;
using display::DisplayObjectContainer;
using display::InteractiveObject;
using display::Point;

namespace {

// Outcome of testing one subtree: a target was found, or what was hit is a drawing that the
// parent claims, or nothing here takes the point.
struct Hit {
  enum Kind { Miss, Claim, Target } kind = Miss;
  InteractiveObject* target = nullptr;
};

// The point in the object's local space, or nothing when nothing in the subtree can be hit
// there: a subtree whose kept hit area misses the point is not looked into.
bool toLocal(const DisplayObject& o, Point parentPoint, Point& local) {
  if (!o.visible()) return false;
  const display::Matrix t = o.transform();
  if (!t.invertible()) return false;
  local = t.inverted().transformPoint(parentPoint);
  return o.hitBounds().contains(local);
}

Hit visit(DisplayObject& o, Point parentPoint) {
  Point p;
  if (!toLocal(o, parentPoint, p)) return {};
  if (!o.isInteractive()) return o.hitTestContent(p) ? Hit{Hit::Claim} : Hit{};
  auto& io = static_cast<InteractiveObject&>(o);
  DisplayObjectContainer* c = o.asContainer();
  if (!c) return io.mouseEnabled() && o.hitTestContent(p) ? Hit{Hit::Target, &io} : Hit{};
  if (!c->mouseChildren())
    return c->mouseEnabled() && c->hitTestLocal(p) ? Hit{Hit::Target, c} : Hit{};
  bool claimed = false;
  const auto& kids = c->children();
  const auto& areas = c->childHitBounds();
  for (size_t i = kids.size(); i-- > 0;) {
    if (!areas[i].contains(p)) continue;
    Hit h = visit(*kids[i], p);
    if (h.kind == Hit::Target) return h;
    if (h.kind == Hit::Claim) {
      claimed = true;
      break;
    }
  }
  if ((claimed || c->hitTestContent(p)) && c->mouseEnabled()) return {Hit::Target, c};
  return {};
}

DisplayObject* under(DisplayObject& o, Point parentPoint, const DisplayObject* skip) {
  if (&o == skip) return nullptr;
  Point p;
  if (!toLocal(o, parentPoint, p)) return nullptr;
  if (DisplayObjectContainer* c = o.asContainer()) {
    const auto& kids = c->children();
    const auto& areas = c->childHitBounds();
    for (size_t i = kids.size(); i-- > 0;)
      if (areas[i].contains(p))
        if (DisplayObject* d = under(*kids[i], p, skip)) return d;
  }
  return o.hitTestContent(p) ? &o : nullptr;
}

template <class T>
std::shared_ptr<T> shared(T* o) {
  if (!o) return nullptr;
  return std::dynamic_pointer_cast<T>(o->weak_from_this().lock());
}

}  // namespace

std::shared_ptr<InteractiveObject> HitTest::findTarget(DisplayObject& root, Point global) {
  Hit h = visit(root, global);
  if (h.kind == Hit::Target) return shared(h.target);
  if (auto* stage = dynamic_cast<display::Stage*>(&root))
    return shared(static_cast<InteractiveObject*>(stage));
  return nullptr;
}

std::shared_ptr<DisplayObject> HitTest::objectUnderPoint(DisplayObject& root, Point global,
                                                         const DisplayObject* skip) {
  return shared(under(root, global, skip));
}

}  // namespace orvo::platform::input
