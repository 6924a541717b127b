#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Point.h"

namespace orvo::platform::input {

// Finds objects under a point by what they draw (not by their bounding boxes): a fill
// catches the pointer at any alpha, even 0; an object that draws nothing catches nothing.
// Invisible objects and everything outside a scroll rectangle are never hit. Points are
// global (the root's parent space, the stage's pixels).
class HitTest {
 public:
  // The object that takes pointer input at the point, walking from the top-most child down:
  // - an interactive object is the target where it (or, with mouseChildren off, anything in
  //   its subtree) draws, if its mouseEnabled is on;
  // - what a non-interactive object (shape, bitmap) draws belongs to its parent;
  // - with mouseEnabled off an object's own drawing lets the pointer through to what lies
  //   below, while its children (with mouseChildren on) still take it.
  // When nothing takes the point, a stage at the root does; otherwise null.
  static std::shared_ptr<display::InteractiveObject> findTarget(display::DisplayObject& root,
                                                                display::Point global);

  // The top-most, deepest object whose own drawing covers the point, leaving out `skip` and
  // its subtree, whatever the input switches say (drop targets under a dragged object).
  static std::shared_ptr<display::DisplayObject> objectUnderPoint(
      display::DisplayObject& root, display::Point global,
      const display::DisplayObject* skip = nullptr);
};

}  // namespace orvo::platform::input
