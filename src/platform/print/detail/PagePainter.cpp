/*
 * Draws a display tree depth first, each object's own content before its children, so that later
 * children cover earlier drawing. paint() enters at the root without its transform, paintNode()
 * handles descendants with theirs, and both continue in paintInner().
 */
#include "platform/print/detail/PagePainter.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/CairoContext.h"
#include "platform/display/detail/PaintContext.h"

namespace orvo::platform::print::detail {

using display::DisplayObject;
using display::detail::CairoSave;

namespace {

void clipTo(cairo_t* cr, const display::Rectangle& r) {
  // Drops any path left in the context, which would otherwise become part of the clip.
  cairo_new_path(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
}

}  // namespace

void PagePainter::paint(const DisplayObject& root, cairo_t* cr) {
  if (!root.visible() || root.alpha() <= 0) return;
  CairoSave save(cr);
  if (root.scrollRect()) clipTo(cr, *root.scrollRect());
  paintInner(root, cr, root.alpha());
}

void PagePainter::paintNode(const DisplayObject& o, cairo_t* cr, double parentAlpha) {
  if (!o.visible()) return;
  // Alpha multiplies down the tree: 0.5 inside 0.5 paints at 0.25. At zero the whole subtree is
  // skipped.
  const double a = parentAlpha * o.alpha();
  if (a <= 0) return;
  CairoSave save(cr);
  const display::Matrix m = o.transform();
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr, &cm);
  // Clipping after the transform keeps the rectangle in the object's own coordinates.
  if (o.scrollRect()) clipTo(cr, *o.scrollRect());
  paintInner(o, cr, a);
}

void PagePainter::paintInner(const DisplayObject& o, cairo_t* cr, double alpha) {
  display::detail::PaintContext context(cr, alpha);
  o.paintContent(context);
  if (const display::DisplayObjectContainer* c = o.asContainer())
    for (const auto& child : c->children()) paintNode(*child, cr, alpha);
}

}  // namespace orvo::platform::print::detail
