/*
 * Holds one node's place, look and links in the display tree, and passes on the news when they
 * change. A setter ignores an unchanged value, stores a new one, then calls invalidate for the
 * renderer and, where the extent is concerned, extentChanged for the kept bounds. Measuring and
 * hit testing read those kept bounds, so a change that skipped the second call would leave them
 * out of date. Matrices are not kept: they are built from the current fields on request.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/detail/FilterCache.h"

namespace orvo::platform::display {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

std::u16string DisplayObject::classPath() const { return u"orvo.platform.display.DisplayObject"; }

void DisplayObject::setX(double x) {
  if (!std::isfinite(x) || x == x_) return;
  x_ = x;
  // False in both calls: a move leaves the object's own drawing and its local extent as they were,
  // and matters to its ancestors alone.
  invalidate(false);
  extentChanged(false);
}

void DisplayObject::setY(double y) {
  if (!std::isfinite(y) || y == y_) return;
  y_ = y;
  invalidate(false);
  extentChanged(false);
}

void DisplayObject::setScaleX(double s) {
  if (!std::isfinite(s) || s == scaleX_) return;
  scaleX_ = s;
  invalidate(false);
  extentChanged(false);
}

void DisplayObject::setScaleY(double s) {
  if (!std::isfinite(s) || s == scaleY_) return;
  scaleY_ = s;
  invalidate(false);
  extentChanged(false);
}

void DisplayObject::setAlpha(double a) {
  if (std::isnan(a)) return;
  // Infinities pass the NaN test and are clamped here, to 0 or 1. Opacity has no part in the
  // bounds, so no extentChanged follows.
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  if (a == alpha_) return;
  alpha_ = a;
  invalidate(false);
}

void DisplayObject::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  invalidate(false);
  extentChanged(false);
}

void DisplayObject::setScrollRect(const std::optional<Rectangle>& r) {
  if (r == scrollRect_) return;
  scrollRect_ = r;
  // The clip belongs to the object's own drawing: cached filter images change with it. What
  // lies inside is measured before the clip, so only the ancestors measure again.
  invalidate(true);
  extentChanged(false);
}

void DisplayObject::setFilters(std::vector<DropShadowFilter> filters) {
  if (filters == filters_) return;
  filters_ = std::move(filters);
  if (filters_.empty()) filterCache_.reset();
  // Shadows are measured into the ancestors' extents only.
  invalidate(true);
  extentChanged(false);
}

double DisplayObject::width() const { return transform().transformRect(getBounds(nullptr)).width; }

double DisplayObject::height() const {
  return transform().transformRect(getBounds(nullptr)).height;
}

void DisplayObject::setWidth(double w) {
  if (!std::isfinite(w)) return;
  // Measured in local space, before the object's own scale, so the present scale does not matter.
  // With local bounds 200 wide, a width of 50 gives scale 0.25. A negative width gives scale 0,
  // and a later call can still undo that.
  double unscaled = getBounds(nullptr).width;
  if (unscaled > 0) setScaleX(std::max(0.0, w) / unscaled);
}

void DisplayObject::setHeight(double h) {
  if (!std::isfinite(h)) return;
  double unscaled = getBounds(nullptr).height;
  if (unscaled > 0) setScaleY(std::max(0.0, h) / unscaled);
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentRef() const {
  if (!parent_) return nullptr;
  return std::static_pointer_cast<DisplayObjectContainer>(
      std::static_pointer_cast<input::EventDispatcher>(parent_->weak_from_this().lock()));
}

DisplayObject* DisplayObject::root() {
  DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

const DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Stage* DisplayObject::stage() const {
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root()));
}

// The scroll offset is scaled and taken off the position, so the scroll rectangle's corner lands
// on (x, y). With x = 10, scale 2 and scroll x = 5 the shift is 10 - 2 * 5 = 0, and local 5 maps
// to 10.
Matrix DisplayObject::transform() const {
  double ox = scrollRect_ ? scrollRect_->x : 0, oy = scrollRect_ ? scrollRect_->y : 0;
  return {scaleX_, 0, 0, scaleY_, x_ - scaleX_ * ox, y_ - scaleY_ * oy};
}

Matrix DisplayObject::concatenatedTransform() const {
  Matrix m = transform();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->transform().concat(m);
  return m;
}

Point DisplayObject::localToGlobal(Point local) const {
  return concatenatedTransform().transformPoint(local);
}

Point DisplayObject::globalToLocal(Point global) const {
  Matrix m = concatenatedTransform();
  // A scale of 0 anywhere up the tree leaves no way back to local space; the answer is then the
  // local origin.
  if (!m.invertible()) return {0, 0};
  return m.inverted().transformPoint(global);
}

void DisplayObject::extentChanged(bool own) { detail::SubtreeExtent::changed(*this, own); }

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  const Rectangle local = clipped(detail::SubtreeExtent::of(*this).inner);
  if (!targetSpace || targetSpace == this) return local;
  // Goes up to global space and down again into the target, so the two objects must share a root
  // for the result to mean anything.
  Matrix target = targetSpace->concatenatedTransform();
  if (!target.invertible()) return {};
  return target.inverted().concat(concatenatedTransform()).transformRect(local);
}

Rectangle DisplayObject::hitBounds() const {
  return clipped(detail::SubtreeExtent::of(*this).innerHit);
}

bool DisplayObject::hitTestPoint(double globalX, double globalY) const {
  if (!visible_) return false;
  // hitTestLocal looks downwards only, so hidden ancestors and their scroll rectangles have to be
  // ruled out here first.
  for (const DisplayObject* p = parent_; p; p = p->parent_) {
    if (!p->visible_) return false;
    if (p->scrollRect_ && !p->scrollRect_->contains(p->globalToLocal({globalX, globalY})))
      return false;
  }
  Matrix m = concatenatedTransform();
  if (!m.invertible()) return false;
  return hitTestLocal(m.inverted().transformPoint({globalX, globalY}));
}

bool DisplayObject::hitTestLocal(Point local) const {
  if (!hitBounds().contains(local)) return false;
  if (const DisplayObjectContainer* c = asContainer()) {
    const auto& kids = c->children();
    const auto& areas = c->childHitBounds();
    // From the last child, which is on top, to the first. The areas are in this object's space and
    // pair with the children by index, so the point is tested before it is mapped into the child.
    for (size_t i = kids.size(); i-- > 0;) {
      if (!areas[i].contains(local)) continue;
      const DisplayObject& child = *kids[i];
      Matrix m = child.transform();
      if (!m.invertible()) continue;
      if (child.hitTestLocal(m.inverted().transformPoint(local))) return true;
    }
  }
  return hitTestContent(local);
}

void DisplayObject::paintContent(detail::PaintContext&) const {}

Rectangle DisplayObject::contentBounds() const { return {}; }

Rectangle DisplayObject::opaqueBounds() const { return {}; }

bool DisplayObject::hitTestContent(Point local) const { return contentBounds().contains(local); }

input::EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

void DisplayObject::invalidateContent() {
  invalidate(true);
  extentChanged(true);
}

Rectangle DisplayObject::drawnArea() const {
  // Starts in the parent's space. Each step cuts the area to the ancestor's scroll rectangle, then
  // maps it one level up, so the order of the two matters.
  Rectangle r = render_.drawn;
  for (const DisplayObject* p = parent_; p && !r.isEmpty(); p = p->parent_) {
    // An ancestor hidden now either hid the subtree at the last frame too, or has changed.
    if (!p->visible_) return {};
    r = p->transform().transformRect(p->clipped(r));
  }
  return r;
}

void DisplayObject::invalidate(bool content) {
  render_.dirty = true;
  if (content) ++render_.version;
  for (DisplayObject* p = parent_; p; p = p->parent_) {
    // Ancestors get a new version even when content is false: moving a child changes the picture
    // cached for a parent's filters, though the child's own cached picture stays good.
    ++p->render_.version;
    p->render_.childDirty = true;
  }
}

}  // namespace orvo::platform::display
