/*
 * Measures display subtrees on demand and keeps the results in each object's extent_. A change
 * only queues entries and drops validity up the parent chain; the next of() call then measures the
 * queued children, going down through them, and joins their rectangles with the object's own
 * drawing. Visual areas build on that: they start from an up-to-date extent, add the shadows for
 * one device scale, and are kept until another scale is asked for. Measuring writes through a
 * const object, so reading an extent has side effects.
 */
#include "platform/display/detail/SubtreeExtent.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/ShadowGeometry.h"

namespace orvo::platform::display::detail {

namespace {

// Whether `a` holds all of `b`.
bool covers(const Rectangle& a, const Rectangle& b) {
  // An empty rectangle is held even by another empty one, so a child that was hidden and now shows
  // counts as growth in measureStale.
  if (b.isEmpty()) return true;
  return !a.isEmpty() && a.x <= b.x && a.y <= b.y && a.right() >= b.right() &&
         a.bottom() >= b.bottom();
}

Rectangle unionOf(const std::vector<Rectangle>& rects) {
  Rectangle u;
  for (const Rectangle& r : rects) u = u.unionWith(r);
  return u;
}

}  // namespace

const SubtreeExtent& SubtreeExtent::of(const DisplayObject& o) {
  SubtreeExtent& e = o.extent_;
  if (e.valid) return e;
  // When only the own drawing changed, full is false and stale is empty: no child is measured and
  // the kept unions are joined with the new content bounds.
  if (o.asContainer()) {
    if (e.full)
      measureAll(o, e);
    else if (!e.stale.empty())
      measureStale(o, e);
  }
  e.content = o.contentBounds();
  e.inner = e.content.unionWith(e.childrenInner);
  e.innerHit = e.content.inflated(1).unionWith(e.childrenHit);
  e.innerVisual = e.content.unionWith(e.childrenVisual);
  e.valid = true;
  return e;
}

// The walk ends at the first parent that was already not valid, so a run of changes between two
// measurements stays cheap. With `own` false the object's extent stays valid, because nothing
// changed in its own space; just its entry in the parent is measured again.
void SubtreeExtent::changed(DisplayObject& o, bool own) {
  if (own) o.extent_.valid = false;
  for (DisplayObject* x = &o; DisplayObject* p = x->parent_; x = p) {
    if (!x->queuedInParent_) {
      x->queuedInParent_ = true;
      p->extent_.stale.push_back(x);
    }
    const bool wasValid = p->extent_.valid;
    p->extent_.valid = false;
    if (!wasValid) return;  // p is queued already, and so are its ancestors up the line
  }
}

void SubtreeExtent::measureAll(const DisplayObject& o, SubtreeExtent& e) {
  const auto& kids = o.asContainer()->children();
  const size_t n = kids.size();
  e.childInner.assign(n, {});
  e.childHit.assign(n, {});
  // Visual entries are laid out only once some scale has been asked for.
  e.childVisual.assign(e.hasVisual ? n : 0, {});
  e.childShadows.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // measureStale finds the entry of a queued child through this index.
    kids[i]->indexInParent_ = static_cast<uint32_t>(i);
    kids[i]->queuedInParent_ = false;
    measureEntry(e, i, *kids[i]);
  }
  e.stale.clear();
  e.full = false;
  unite(e);
}

// Extends the unions in place as long as each new entry holds the old one. A child going from
// 0..10 to 0..20 merely widens the union; one going from 0..10 to 5..15 may have been what held
// the edge at 0, so the unions are taken again.
void SubtreeExtent::measureStale(const DisplayObject& o, SubtreeExtent& e) {
  const auto& kids = o.asContainer()->children();
  bool grewOnly = true;
  for (DisplayObject* x : e.stale) {
    const size_t i = x->indexInParent_;
    // Entries are indexed by the list as it was when all of them were measured; any change of
    // the list since asks for that (full), so a mismatch cannot happen. Should it, measuring
    // everything is still right.
    if (i >= kids.size() || kids[i].get() != x) return measureAll(o, e);
    x->queuedInParent_ = false;
    // Copies, because measureEntry overwrites the entries they are compared with.
    const Rectangle inner = e.childInner[i], hit = e.childHit[i];
    const Rectangle visual = e.hasVisual ? e.childVisual[i] : Rectangle{};
    const bool shadows = e.childShadows[i];
    measureEntry(e, i, *x);
    const bool grew = covers(e.childInner[i], inner) && covers(e.childHit[i], hit) &&
                      (!e.hasVisual || covers(e.childVisual[i], visual)) &&
                      (!shadows || e.childShadows[i]);
    if (!grew) grewOnly = false;
    if (!grewOnly) continue;
    e.childrenInner = e.childrenInner.unionWith(e.childInner[i]);
    e.childrenHit = e.childrenHit.unionWith(e.childHit[i]);
    if (e.hasVisual) e.childrenVisual = e.childrenVisual.unionWith(e.childVisual[i]);
    e.shadowsBelow = e.shadowsBelow || e.childShadows[i];
  }
  e.stale.clear();
  // Something shrank: the unions are taken again, over the entries only.
  if (!grewOnly) unite(e);
}

void SubtreeExtent::measureEntry(SubtreeExtent& e, size_t i, const DisplayObject& child) {
  if (!child.visible_) {
    e.childInner[i] = e.childHit[i] = {};
    if (e.hasVisual) e.childVisual[i] = {};
    e.childShadows[i] = 0;
    return;
  }
  const SubtreeExtent& c = of(child);
  const Matrix t = child.transform();
  e.childInner[i] = t.transformRect(child.clipped(c.inner));
  e.childHit[i] = t.transformRect(child.clipped(c.innerHit));
  // Has to be set before the visual entry, since visualEntry reads it.
  e.childShadows[i] = c.shadowsBelow || !child.filters_.empty();
  if (e.hasVisual) e.childVisual[i] = visualEntry(e, i, child, e.visualSx, e.visualSy);
}

Rectangle SubtreeExtent::visualEntry(const SubtreeExtent& e, size_t i, const DisplayObject& child,
                                     double sx, double sy) {
  // Without a shadow in the subtree the visual area equals the plain one at any scale, which saves
  // the descent.
  if (!e.childShadows[i]) return e.childInner[i];
  const Matrix t = child.transform();
  // The child's scale is the parent's times its own: a child scaled by 0.5 in a parent drawn at 2
  // is measured at 1.
  return t.transformRect(visualBounds(child, sx * t.a, sy * t.d));
}

void SubtreeExtent::unite(SubtreeExtent& e) {
  e.childrenInner = unionOf(e.childInner);
  e.childrenHit = unionOf(e.childHit);
  e.childrenVisual = e.hasVisual ? unionOf(e.childVisual) : Rectangle{};
  e.shadowsBelow = false;
  for (uint8_t s : e.childShadows) e.shadowsBelow = e.shadowsBelow || s;
}

Rectangle SubtreeExtent::visualBounds(const DisplayObject& o, double sx, double sy) {
  const SubtreeExtent& e = of(o);
  Rectangle r;
  if (e.shadowsBelow) {
    // Writes innerVisual into the same extent that e refers to, so the next line reads the value
    // for this scale.
    visualAreas(o, sx, sy);
    r = o.clipped(e.innerVisual);
  } else {
    r = o.clipped(e.inner);
  }
  // The own shadows are made from the clipped subtree but are not clipped themselves.
  if (!o.filters_.empty()) r = r.unionWith(shadowBounds(o, o.clipped(e.inner), sx, sy));
  return r;
}

const std::vector<Rectangle>& SubtreeExtent::visualAreas(const DisplayObject& o, double sx,
                                                         double sy) {
  // Brings childShadows and the entries up to date first; visualEntry relies on them.
  of(o);
  SubtreeExtent& e = o.extent_;
  // Scales are compared exactly and one pair is kept, so asking for two scales in turn works the
  // entries out anew each time.
  if (e.hasVisual && e.visualSx == sx && e.visualSy == sy) return e.childVisual;
  e.hasVisual = true;
  e.visualSx = sx;
  e.visualSy = sy;
  if (const DisplayObjectContainer* c = o.asContainer()) {
    const auto& kids = c->children();
    e.childVisual.resize(kids.size());
    for (size_t i = 0; i < kids.size(); ++i)
      e.childVisual[i] = kids[i]->visible_ ? visualEntry(e, i, *kids[i], sx, sy) : Rectangle{};
  }
  e.childrenVisual = unionOf(e.childVisual);
  e.innerVisual = e.content.unionWith(e.childrenVisual);
  return e.childVisual;
}

// Offset and blur are device pixels, so both are divided by the scale to reach local units. With
// distance 10, angle 0, blur 4 and quality 1 the pad is 3; at scale 2 a shape from 0 to 100 gets a
// shadow from 3.5 to 106.5. Under a negative scale the offset changes sign while the pad stays
// positive.
Rectangle SubtreeExtent::shadowBounds(const DisplayObject& o, const Rectangle& shape, double sx,
                                      double sy) {
  if (shape.isEmpty() || sx == 0 || sy == 0) return {};
  Rectangle area;
  for (const DropShadowFilter& f : o.filters_) {
    const Point off = ShadowGeometry::offset(f);
    const double pad = ShadowGeometry::pad(f), px = pad / std::abs(sx), py = pad / std::abs(sy);
    area = area.unionWith({shape.x + off.x / sx - px, shape.y + off.y / sy - py,
                           shape.width + 2 * px, shape.height + 2 * py});
  }
  return area;
}

}  // namespace orvo::platform::display::detail
