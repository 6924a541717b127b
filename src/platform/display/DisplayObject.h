#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DropShadowFilter.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/detail/SubtreeExtent.h"
#include "platform/input/EventDispatcher.h"

namespace orvo::platform::display {

class DisplayObjectContainer;
class Stage;
class Renderer;

namespace detail {
class PaintContext;
struct FilterCache;
class TreePainter;
}  // namespace detail

// A node of the display tree. Its parent owns it through a shared pointer; the link up is
// weak (a plain pointer that the parent clears when it lets the child go or is destroyed).
// Display objects are class instances, so a value can hold one; subclasses name their own
// class path.
//
// Coordinates: an object's local space is the space its content and children are drawn in.
// It maps into the parent's space by the scroll offset (scrollRect's x, y), then the scale,
// then the position: parent = (x, y) + scale * (local - scroll offset). "Global" is the space
// of the tree's root (the stage's pixels when the object is on a stage).
class DisplayObject : public input::EventDispatcher {
 public:
  DisplayObject();
  ~DisplayObject() override;

  std::u16string classPath() const override;

  const std::u16string& name() const { return name_; }
  void setName(std::u16string name) { name_ = std::move(name); }

  // Position in the parent's space. Setters ignore values that are not finite.
  double x() const { return x_; }
  double y() const { return y_; }
  virtual void setX(double x);
  virtual void setY(double y);
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  void setScaleX(double s);
  void setScaleY(double s);
  // Opacity 0..1 (clamped; NaN ignored). It multiplies through the subtree: a child at 0.5
  // inside a parent at 0.5 draws at 0.25. An object at alpha 0 draws nothing but still
  // takes input.
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  // An invisible object and its subtree neither draw nor take input.
  bool visible() const { return visible_; }
  void setVisible(bool v);

  // Extent of what the object and its visible descendants draw, in the parent's space.
  // Setting one scales the object so that it takes that extent; nothing happens while the
  // object draws nothing. Subclasses with a logical size of their own override these.
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // The clip plus offset for scrolling: only the part of the local space inside the
  // rectangle shows, and that part appears at the object's position. Cheap to change every
  // frame: it moves no child. nullopt: no clip.
  const std::optional<Rectangle>& scrollRect() const { return scrollRect_; }
  void setScrollRect(const std::optional<Rectangle>& r);

  // Drop shadows painted under the object and its subtree, each made from what they draw
  // (not from the previous filter's result). The blurred shadow is kept until the subtree
  // changes.
  const std::vector<DropShadowFilter>& filters() const { return filters_; }
  void setFilters(std::vector<DropShadowFilter> filters);

  DisplayObjectContainer* parent() const { return parent_; }
  // The parent as a shared reference (null without a parent, and while the parent is being
  // constructed).
  std::shared_ptr<DisplayObjectContainer> parentRef() const;
  // The top of the tree this object is in (itself when it has no parent).
  DisplayObject* root();
  const DisplayObject* root() const;
  // The stage at the top of the tree, or null when the tree has none.
  Stage* stage() const;

  // Local space -> parent space.
  Matrix transform() const;
  // Local space -> global space.
  Matrix concatenatedTransform() const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;
  // Bounds of what this object and its visible descendants draw (strokes included, scroll
  // rectangles applied), in the space of `targetSpace` (null: this object's local space).
  // Filters are not included. The bounds are kept between calls: every change that can move,
  // resize or redraw something in the subtree drops them for the object and its ancestors.
  Rectangle getBounds(const DisplayObject* targetSpace) const;
  // Where a hit on this object or one of its visible descendants can land, in local space:
  // what each of them draws grown by one unit on every side, scroll rectangle applied. Kept
  // like the bounds; hit testing skips a subtree whose area misses the point.
  Rectangle hitBounds() const;

  // Whether what this visible object or one of its visible descendants draws covers the
  // global point where it shows (inside the scroll rectangles of its ancestors), whatever
  // the input switches say.
  bool hitTestPoint(double globalX, double globalY) const;
  // The same for a point in local space (scroll rectangles honoured).
  bool hitTestLocal(Point local) const;

  // --- Hooks for subclasses that draw (platform-internal) ---
  // Paints the object's own content (under its children) in local space. The context holds
  // the drawing surface and the alpha accumulated down the tree. Painting never changes
  // state.
  virtual void paintContent(detail::PaintContext& context) const;
  // Bounds of the own content in local space; empty when the object draws nothing (an object
  // whose content bounds are empty is not painted). It may change only together with a call
  // of invalidateContent().
  virtual Rectangle contentBounds() const;
  // A local rectangle that the own content paints fully opaque when drawn at full opacity:
  // nothing of what lies below shows through it, whatever comes above. Empty by default.
  // Drawing may leave out what it hides.
  virtual Rectangle opaqueBounds() const;
  // Whether the own content covers a local point. The default answers whether the point is
  // inside contentBounds(); no answer is true outside contentBounds() grown by one unit.
  virtual bool hitTestContent(Point local) const;
  // Whether the object can be the target of pointer events (InteractiveObject and below).
  virtual bool isInteractive() const { return false; }
  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

 protected:
  // Tells the renderer that the own content changed: its area is drawn again, the kept
  // bounds of the object and its ancestors are measured again and cached filter images are
  // made again. Subclasses that draw call it after every change.
  void invalidateContent();
  EventDispatcher* bubbleParent() const override;

 private:
  friend class DisplayObjectContainer;
  friend class Renderer;
  friend struct detail::SubtreeExtent;
  friend class detail::TreePainter;

  // What the renderer keeps per object between frames.
  struct RenderState {
    bool dirty = true;               // the object changed since the last frame: its area is drawn
    bool childDirty = false;         // some descendant is dirty
    uint64_t version = 1;            // changes with every content change in the subtree
    Rectangle drawn;                 // the parent-space area the subtree covered at the last frame
    double drawnSx = 0;              // the device scale `drawn` was measured at (shadows are
    double drawnSy = 0;              // device pixels wide)
    std::vector<Rectangle> exposed;  // (roots) device areas left by removed subtrees
  };

  // Marks the object for the renderer (content: the own drawing changed, so cached filter
  // images of the object and its ancestors are made again).
  void invalidate(bool content);
  // The kept extent changes: of this object and its ancestors (own: what it draws or its
  // child list), or only of the ancestors (where it lies, whether it shows).
  void extentChanged(bool own);
  // A local-space rectangle cut to the scroll rectangle.
  Rectangle clipped(const Rectangle& r) const {
    return scrollRect_ ? r.intersection(*scrollRect_) : r;
  }
  // The device area the subtree covered at the last frame, as far as its ancestors have not
  // changed since (an ancestor that has changed covers it with its own area).
  Rectangle drawnArea() const;

  std::u16string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
  bool visible_ = true;
  std::optional<Rectangle> scrollRect_;
  std::vector<DropShadowFilter> filters_;
  DisplayObjectContainer* parent_ = nullptr;
  RenderState render_;
  mutable detail::SubtreeExtent extent_;
  uint32_t indexInParent_ = 0;   // where extent_ of the parent keeps this object's entry
  bool queuedInParent_ = false;  // in the parent's list of entries to measure again
  std::unique_ptr<detail::FilterCache> filterCache_;
};

}  // namespace orvo::platform::display
