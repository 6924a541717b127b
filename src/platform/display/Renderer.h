#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/PixelRect.h"
#include "platform/display/Rectangle.h"

namespace orvo::platform::display {

class DisplayObject;
class Surface;

// Draws a display tree into a Surface, redrawing only what changed since the last frame.
//
// Every change of a display object (position, scale, alpha, visibility, scroll rectangle,
// drawing, bitmap pixels, filters, child list) marks its area: the area it covered when last
// drawn and the area it covers now. A frame clips to those areas (merged into a few
// rectangles), clears them to the background and draws the objects that meet them. One
// renderer serves one tree: the marks live in the tree's objects.
//
// A frame costs what changed and what shows: the walk over the marks follows only the paths
// to changed objects, areas come from the bounds each object keeps (see
// DisplayObject::getBounds), a subtree whose kept area misses the rectangles being drawn
// (or lies outside its ancestors' scroll rectangles) is neither measured nor drawn, and what
// an opaque object hides is not drawn (detail::TreePainter).
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws what changed in the tree under `root` into `target` and answers the device pixel
  // rectangles that were drawn (empty when nothing changed): a window backend uploads
  // exactly these. Everything is drawn on the first call, after invalidateAll(), and when
  // the target or the root differs from the last call's.
  const std::vector<PixelRect>& render(DisplayObject& root, Surface& target);
  void invalidateAll() { full_ = true; }

  // The background under everything (24-bit RGB, opaque); white unless set. A change
  // draws everything again.
  void setBackground(uint32_t rgb);

  // Draws the whole tree into `target` without touching what incremental rendering keeps
  // (for checks and snapshots).
  static void renderAll(DisplayObject& root, Surface& target, uint32_t background = 0xFFFFFF);

  // Areas merge into one rectangle beyond this many.
  static constexpr size_t kMaxDirtyRects = 16;

 private:
  static void settle(DisplayObject& o, const Matrix& parentToDevice, const Rectangle& clip,
                     std::vector<Rectangle>* areas);

  bool full_ = true;
  const DisplayObject* lastRoot_ = nullptr;
  const Surface* lastTarget_ = nullptr;
  int lastWidth_ = 0, lastHeight_ = 0;
  uint32_t background_ = 0xFFFFFF;
  std::vector<PixelRect> dirty_;
};

}  // namespace orvo::platform::display
