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
  invalidate(false);
}

void DisplayObject::setY(double y) {
  if (!std::isfinite(y) || y == y_) return;
  y_ = y;
  invalidate(false);
}

void DisplayObject::setScaleX(double s) {
  if (!std::isfinite(s) || s == scaleX_) return;
  scaleX_ = s;
  invalidate(false);
}

void DisplayObject::setScaleY(double s) {
  if (!std::isfinite(s) || s == scaleY_) return;
  scaleY_ = s;
  invalidate(false);
}

void DisplayObject::setAlpha(double a) {
  if (std::isnan(a)) return;
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  if (a == alpha_) return;
  alpha_ = a;
  invalidate(false);
}

void DisplayObject::setVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  invalidate(false);
}

void DisplayObject::setScrollRect(const std::optional<Rectangle>& r) {
  if (r == scrollRect_) return;
  scrollRect_ = r;
  // The clip belongs to the object's own drawing: cached filter images change with it.
  invalidate(true);
}

void DisplayObject::setFilters(std::vector<DropShadowFilter> filters) {
  if (filters == filters_) return;
  filters_ = std::move(filters);
  if (filters_.empty()) filterCache_.reset();
  invalidate(true);
}

double DisplayObject::width() const { return boundsIn(transform()).width; }

double DisplayObject::height() const { return boundsIn(transform()).height; }

void DisplayObject::setWidth(double w) {
  if (!std::isfinite(w)) return;
  double unscaled = boundsIn(Matrix{}).width;
  if (unscaled > 0) setScaleX(std::max(0.0, w) / unscaled);
}

void DisplayObject::setHeight(double h) {
  if (!std::isfinite(h)) return;
  double unscaled = boundsIn(Matrix{}).height;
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
  if (!m.invertible()) return {0, 0};
  return m.inverted().transformPoint(global);
}

Rectangle DisplayObject::boundsIn(const Matrix& toTarget) const {
  Rectangle r = toTarget.transformRect(contentBounds());
  if (const DisplayObjectContainer* c = asContainer()) {
    for (const auto& child : c->children()) {
      if (!child->visible_) continue;
      r = r.unionWith(child->boundsIn(toTarget.concat(child->transform())));
    }
  }
  if (scrollRect_) r = r.intersection(toTarget.transformRect(*scrollRect_));
  return r;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  if (!targetSpace || targetSpace == this) return boundsIn(Matrix{});
  Matrix target = targetSpace->concatenatedTransform();
  if (!target.invertible()) return {};
  return boundsIn(target.inverted().concat(concatenatedTransform()));
}

bool DisplayObject::hitTestPoint(double globalX, double globalY) const {
  if (!visible_) return false;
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
  if (scrollRect_ && !scrollRect_->contains(local)) return false;
  if (const DisplayObjectContainer* c = asContainer()) {
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const DisplayObject& child = **it;
      if (!child.visible_) continue;
      Matrix m = child.transform();
      if (!m.invertible()) continue;
      if (child.hitTestLocal(m.inverted().transformPoint(local))) return true;
    }
  }
  return hitTestContent(local);
}

void DisplayObject::paintContent(detail::PaintContext&) const {}

Rectangle DisplayObject::contentBounds() const { return {}; }

bool DisplayObject::hitTestContent(Point local) const { return contentBounds().contains(local); }

input::EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

void DisplayObject::invalidate(bool content) {
  render_.dirty = true;
  if (content) ++render_.version;
  for (DisplayObject* p = parent_; p; p = p->parent_) {
    ++p->render_.version;
    p->render_.childDirty = true;
  }
}

}  // namespace orvo::platform::display
