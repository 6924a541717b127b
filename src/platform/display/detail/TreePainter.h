#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/PixelRect.h"
#include "platform/display/Rectangle.h"

namespace orvo::platform::display {
class DisplayObject;
}

namespace orvo::platform::display::detail {

class PaintContext;

// Paints a display tree: each visible object's shadows, its own content and its children,
// under its transform and scroll rectangle, at the opacity accumulated down the tree.
//
// Culling (for the renderer's frames): a subtree whose kept visual area misses the rectangles
// being drawn, or lies outside its ancestors' scroll rectangles, is skipped before it is
// measured or drawn. And what an opaque object hides is not drawn: the last object in paint
// order whose own content covers most of the rectangles with an opaque fill (see
// DisplayObject::opaqueBounds) splits the paint in two. Everything before it (the background,
// the lower objects, its ancestors' own content) is drawn only outside the whole pixels it
// covers; the object and everything after it are drawn everywhere. Pixels it covers come out
// the same either way, since an opaque source over a fully covered pixel leaves nothing of
// what lay below.
class TreePainter {
 public:
  // Fills `rects` of `surface` with the background (24-bit RGB) and paints `root` into them,
  // culled or (cull false: for checks and snapshots) whole.
  static void draw(DisplayObject& root, cairo_surface_t* surface,
                   const std::vector<PixelRect>& rects, uint32_t background, bool cull);

 private:
  // Which part of the paint order a walk paints: everything, what lies before the cover on
  // `path` (the child indices from the root down to it), or the cover and what follows it.
  // Before the cover, objects wholly under it (`hidden`, device pixels) are left out too.
  struct Route {
    enum Part { All, Before, From } part = All;
    const std::vector<size_t>* path = nullptr;
    size_t depth = 0;
    const Rectangle* hidden = nullptr;
    Route below() const { return {part, path, depth + 1, hidden}; }
    Route aside() const { return {All, nullptr, 0, hidden}; }
  };
  struct Cover {
    std::vector<size_t> path;
    Rectangle rect;  // device pixels, whole
    bool found = false;
  };

  static void findCover(DisplayObject& o, const Matrix& parentToDevice, double alpha,
                        const Rectangle& clip, double least, std::vector<size_t>& path,
                        Cover& cover);
  static void paintNode(DisplayObject& o, PaintContext& parent, const Matrix& parentToDevice,
                        const Rectangle* clip, const Route& route);
  // The subtree without the object's own shadows and culling, `toDevice` being the object's
  // transformation (shadow masks).
  static void paintInner(DisplayObject& o, PaintContext& context, const Matrix& toDevice);
  static void paintShadows(DisplayObject& o, PaintContext& context);
};

}  // namespace orvo::platform::display::detail
