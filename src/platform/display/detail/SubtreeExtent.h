#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/Rectangle.h"

namespace orvo::platform::display {
class DisplayObject;
}

namespace orvo::platform::display::detail {

// What a display object keeps about the area of its subtree, in its local space: measured
// on demand, kept between frames and brought up to date piece by piece. A container keeps one
// entry per child (the child's area in the container's space) and the unions of the entries,
// so that a change of one child measures that child again, not its siblings.
//
// Every change that can move, resize or redraw something calls changed() on the object that
// changed: the object's parent queues it to measure its entry again, the parent's parent
// queues the parent, and so on up to the first ancestor already waiting. Invariant: an object
// whose extent is not valid is queued in its parent, and the parent's extent is not valid
// either.
//
// "Visual" areas add the drop shadows of the object and its descendants, which are device
// pixels wide and so depend on the device scale they are drawn at; they are kept for the last
// scale asked for.
struct SubtreeExtent {
  Rectangle content;      // the object's own drawing
  Rectangle inner;        // content and the visible children, before the scroll rectangle
  Rectangle innerHit;     // the same for where hits can land (each drawing grown by one unit)
  Rectangle innerVisual;  // inner with the descendants' shadows (while hasVisual)
  bool valid = false;
  bool shadowsBelow = false;  // a visible descendant casts a shadow

  // Containers: per child in list order, empty for a hidden child.
  std::vector<Rectangle> childInner, childHit, childVisual;
  std::vector<uint8_t> childShadows;  // the child or one of its descendants casts a shadow
  Rectangle childrenInner, childrenHit, childrenVisual;  // the unions of the entries
  bool full = true;                                      // every entry is to be measured again
  std::vector<DisplayObject*> stale;  // children whose entries are to be measured again
  bool hasVisual = false;             // childVisual and innerVisual hold the scale below
  double visualSx = 0, visualSy = 0;

  // The object's extent, brought up to date.
  static const SubtreeExtent& of(const DisplayObject& o);
  // `own`: what the object measures itself changed (its drawing, its child list); otherwise
  // only where it lies in its parent or whether it shows.
  static void changed(DisplayObject& o, bool own);

  // The object's area in its local space drawn at device scale (sx, sy), its own and its
  // descendants' shadows included, scroll rectangle applied.
  static Rectangle visualBounds(const DisplayObject& o, double sx, double sy);
  // The children's visual areas in the container's space at that device scale (the entries
  // of childVisual).
  static const std::vector<Rectangle>& visualAreas(const DisplayObject& o, double sx, double sy);

 private:
  static void measureAll(const DisplayObject& o, SubtreeExtent& e);
  static void measureStale(const DisplayObject& o, SubtreeExtent& e);
  static void measureEntry(SubtreeExtent& e, size_t i, const DisplayObject& child);
  static Rectangle visualEntry(const SubtreeExtent& e, size_t i, const DisplayObject& child,
                               double sx, double sy);
  static void unite(SubtreeExtent& e);
  static Rectangle shadowBounds(const DisplayObject& o, const Rectangle& shape, double sx,
                                double sy);
};

}  // namespace orvo::platform::display::detail
