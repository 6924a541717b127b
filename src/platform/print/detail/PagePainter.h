#pragma once

#include <cairo.h>

namespace orvo::platform::display {
class DisplayObject;
}

namespace orvo::platform::print::detail {

// Paints a display subtree into any cairo context (a PDF page, an offscreen image), in the
// way the display renderer paints the stage: visibility, alpha down the tree, transforms,
// scroll rectangles and every object's own content. Drop shadows are left out: a page shows
// the objects themselves.
class PagePainter {
 public:
  PagePainter() = delete;

  // Paints `root` in its own local space: the context's current transformation maps root's
  // local space to the target, root's position and scale are not applied and its scroll
  // rectangle only clips (no offset), so that a print area is given in root's coordinates.
  // Root's own alpha and visibility count. The context's state is left as it was.
  static void paint(const display::DisplayObject& root, cairo_t* cr);

 private:
  static void paintNode(const display::DisplayObject& o, cairo_t* cr, double parentAlpha);
  static void paintInner(const display::DisplayObject& o, cairo_t* cr, double alpha);
};

}  // namespace orvo::platform::print::detail
