/*
 * Paints a display tree through cairo in one or two passes. When culling, draw() first lets
 * findCover look for an opaque object that hides enough of the drawn area, remembered as child
 * indices from the root. paintNode then walks the tree once for what lies below that object,
 * outside its pixels, and once for the object and what lies above it; without a cover a single
 * walk paints everything. Shadows come from blurred alpha masks kept per object and filter, made
 * by painting the subtree again into a separate surface.
 */
#include "platform/display/detail/TreePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/detail/BoxBlur.h"
#include "platform/display/detail/CairoContext.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/display/detail/FilterCache.h"
#include "platform/display/detail/PaintContext.h"
#include "platform/display/detail/ShadowGeometry.h"
#include "platform/display/detail/SubtreeExtent.h"

namespace orvo::platform::display::detail {

namespace {

// Shadow masks larger than this are not made (the object casts no shadow then).
constexpr int64_t kMaxMaskPixels = 4096 * 4096;

// A cover is used only when it hides at least this share of the area being drawn, and at
// least this many pixels (below that, looking for one costs more than it saves).
constexpr double kLeastCover = 0.5;
constexpr double kLeastCoverArea = 128 * 128;

// The matrix replaces the current one instead of being multiplied into it, so callers pass the
// full mapping from local space to the target's pixels.
void setMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
}

// cairo_clip intersects with the clip in force and reads the rectangle under the current matrix,
// so setMatrix has to come first, and only a restore widens the clip again.
void clipTo(cairo_t* cr, const Rectangle& r) {
  cairo_new_path(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
}

// Takes device pixels, so it has to run while the context still has its initial matrix.
void clipTo(cairo_t* cr, const std::vector<PixelRect>& rects) {
  cairo_new_path(cr);
  for (const PixelRect& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
}

// Whether `a` holds all of `b`.
bool covers(const Rectangle& a, const Rectangle& b) {
  return !b.isEmpty() && a.x <= b.x && a.y <= b.y && a.right() >= b.right() &&
         a.bottom() >= b.bottom();
}

Rectangle boundsOf(const std::vector<PixelRect>& rects) {
  Rectangle bounds;
  for (const PixelRect& r : rects)
    bounds = bounds.unionWith({double(r.x), double(r.y), double(r.width), double(r.height)});
  return bounds;
}

// The rectangles less `hole` (whole pixels).
std::vector<PixelRect> subtract(const std::vector<PixelRect>& rects, const Rectangle& hole) {
  const int hx0 = static_cast<int>(hole.x), hy0 = static_cast<int>(hole.y);
  const int hx1 = static_cast<int>(hole.right()), hy1 = static_cast<int>(hole.bottom());
  std::vector<PixelRect> out;
  for (const PixelRect& r : rects) {
    const int x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (hx1 <= x0 || hx0 >= x1 || hy1 <= y0 || hy0 >= y1) {
      out.push_back(r);
      continue;
    }
    // Up to four pieces remain: full-width strips above and below the hole, and side pieces
    // limited to the hole's rows so that nothing overlaps. A 100 by 100 rectangle at 0,0 with a
    // hole from 20,30 to 60,70 leaves {0,0,100,30}, {0,70,100,30}, {0,30,20,40} and {60,30,40,40}.
    const int my0 = std::max(y0, hy0), my1 = std::min(y1, hy1);
    if (hy0 > y0) out.push_back({x0, y0, r.width, hy0 - y0});
    if (hy1 < y1) out.push_back({x0, hy1, r.width, y1 - hy1});
    if (hx0 > x0) out.push_back({x0, my0, hx0 - x0, my1 - my0});
    if (hx1 < x1) out.push_back({hx1, my0, x1 - hx1, my1 - my0});
  }
  return out;
}

}  // namespace

void TreePainter::draw(DisplayObject& root, cairo_surface_t* surface,
                       const std::vector<PixelRect>& rects, uint32_t background, bool cull) {
  const Rectangle bounds = boundsOf(rects);
  Cover cover;
  if (cull) {
    std::vector<size_t> path;
    // For bounds of 800 by 600 a cover must hide 240000 pixels. For 100 by 100 the fixed minimum
    // of 16384 exceeds the whole area, so the search ends at the root.
    findCover(root, Matrix{}, 1, bounds,
              std::max(kLeastCoverArea, kLeastCover * bounds.width * bounds.height), path, cover);
  }
  {
    CairoContext context(surface);
    cairo_t* cr = context.get();
    PaintContext top(cr, 1);
    // A cover over all of the rectangles leaves this empty, and the first pass is skipped,
    // background included.
    const std::vector<PixelRect> before = cover.found ? subtract(rects, cover.rect) : rects;
    if (!before.empty()) {
      CairoSave save(cr);
      clipTo(cr, before);
      // SOURCE replaces what the surface held inside the clip instead of blending with it; OVER is
      // put back because the objects do blend.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, ((background >> 16) & 255) / 255.0,
                           ((background >> 8) & 255) / 255.0, (background & 255) / 255.0);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      // The remaining pieces may span less than the full bounds, which lets more subtrees be
      // culled.
      const Rectangle area = boundsOf(before);
      Route route;
      if (cover.found) route = {Route::Before, &cover.path, 0, &cover.rect};
      paintNode(root, top, Matrix{}, cull ? &area : nullptr, route);
    }
    if (cover.found) {
      CairoSave save(cr);
      // The matrix was restored at the end of the first pass, so the rectangles are read as device
      // pixels again.
      clipTo(cr, rects);
      paintNode(root, top, Matrix{}, &bounds, {Route::From, &cover.path, 0});
    }
  }
  cairo_surface_flush(surface);
}

// Walks the paint order as culled painting would, keeping the last object whose own content
// hides enough of the clip: drawn at full opacity, not rotated, opaque where it says.
void TreePainter::findCover(DisplayObject& o, const Matrix& parentToDevice, double alpha,
                            const Rectangle& clip, double least, std::vector<size_t>& path,
                            Cover& cover) {
  if (!o.visible_) return;
  const double a = alpha * o.alpha_;
  if (a <= 0) return;
  const Matrix m = parentToDevice.concat(o.transform());
  // A subtree showing less than a cover must hide holds no cover.
  const Rectangle shows =
      m.transformRect(SubtreeExtent::visualBounds(o, m.a, m.d)).intersection(clip);
  if (shows.width * shows.height < least) return;
  if (a == 1 && m.b == 0 && m.c == 0) {
    const Rectangle hides = m.transformRect(o.clipped(o.opaqueBounds())).intersection(clip);
    // Rounded inward, so that only pixels hidden in full count: an extent from 0.4 to 9.6 becomes
    // 1 to 9.
    const double x0 = std::ceil(hides.x), y0 = std::ceil(hides.y);
    const double x1 = std::floor(hides.right()), y1 = std::floor(hides.bottom());
    if (!hides.isEmpty() && x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) >= least) {
      // A later find overwrites an earlier one; as the walk follows the paint order, the topmost
      // cover remains.
      cover.path = path;
      cover.rect = {x0, y0, x1 - x0, y1 - y0};
      cover.found = true;
    }
  }
  const DisplayObjectContainer* c = o.asContainer();
  if (!c || !m.invertible()) return;
  const Rectangle inner = o.scrollRect_ ? clip.intersection(m.transformRect(*o.scrollRect_)) : clip;
  const Rectangle local = m.inverted().transformRect(inner);
  const auto& kids = c->children();
  const auto& areas = SubtreeExtent::visualAreas(o, m.a, m.d);
  for (size_t i = 0; i < kids.size(); ++i) {
    if (!areas[i].intersects(local)) continue;
    // path holds the indices down to the object being visited, so each push is undone once that
    // child's subtree is done.
    path.push_back(i);
    findCover(*kids[i], m, a, inner, least, path, cover);
    path.pop_back();
  }
}

// The context's transformation is set for each object that paints something of its own, not
// composed down the tree, so that an object which only holds children costs no cairo state;
// only a scroll rectangle's clip is saved and restored.
void TreePainter::paintNode(DisplayObject& o, PaintContext& parent, const Matrix& parentToDevice,
                            const Rectangle* clip, const Route& route) {
  if (!o.visible_) return;
  const double a = parent.alpha() * o.alpha_;
  if (a <= 0) return;
  // A path walked to its end means that o is the cover: the first pass stops there, the second
  // paints it and its subtree like ordinary nodes.
  const bool atCover = route.part != Route::All && route.depth == route.path->size();
  if (atCover && route.part == Route::Before) return;
  const Route r = atCover ? route.aside() : route;
  const bool own = r.part != Route::From;  // the object's own shadows and content come first
  const Matrix m = parentToDevice.concat(o.transform());
  cairo_t* cr = parent.cairo();
  PaintContext context(cr, a);
  // Shadows spread beyond the object's own clip, so they come first.
  if (own && !o.filters_.empty()) {
    setMatrix(cr, m);
    paintShadows(o, context);
  }
  // Engaged only for a scroll rectangle. It lives until the function returns, so the children are
  // painted under the clip too.
  std::optional<CairoSave> save;
  Rectangle inner;
  const Rectangle* innerClip = clip;
  if (o.scrollRect_) {
    save.emplace(cr);
    setMatrix(cr, m);
    clipTo(cr, *o.scrollRect_);
    if (clip) {
      inner = clip->intersection(m.transformRect(*o.scrollRect_));
      innerClip = &inner;
    }
  }
  if (own && !SubtreeExtent::of(o).content.isEmpty()) {
    setMatrix(cr, m);
    o.paintContent(context);
  }
  DisplayObjectContainer* c = o.asContainer();
  if (!c) return;
  const auto& kids = c->children();
  const std::vector<Rectangle>* areas = nullptr;
  Rectangle local;
  if (innerClip) {
    // Children are culled in this object's space, against the clip brought into it.
    if (!m.invertible()) return;
    local = m.inverted().transformRect(*innerClip);
    areas = &SubtreeExtent::visualAreas(o, m.a, m.d);
  }
  // Off the path, next lies past the last child and never matches. On it, depth is below the
  // path's length, because the object at the full length was switched to All above, so the index
  // exists.
  const size_t next = r.part == Route::All ? kids.size() : (*r.path)[r.depth];
  for (size_t i = 0; i < kids.size(); ++i) {
    // The child on the path skips the culling tests, since it is the cover or holds it.
    if (i == next) {
      paintNode(*kids[i], context, m, innerClip, r.below());
      if (r.part == Route::Before) return;  // what follows lies above the cover
      continue;
    }
    if (r.part == Route::From && i < next) continue;  // below the cover
    if (areas && !(*areas)[i].intersects(local)) continue;
    // Hinted lines may stray a pixel beyond the bounds: only what stays a pixel inside is
    // surely hidden.
    if (r.hidden && areas && covers(*r.hidden, m.transformRect((*areas)[i]).inflated(1))) continue;
    paintNode(*kids[i], context, m, innerClip, r.aside());
  }
}

// Paints the object directly instead of through paintNode, which would draw its shadows and so
// come back to paintShadows without end. Descendants do go through paintNode, so their shadows
// become part of the mask.
void TreePainter::paintInner(DisplayObject& o, PaintContext& context, const Matrix& toDevice) {
  setMatrix(context.cairo(), toDevice);
  o.paintContent(context);
  if (DisplayObjectContainer* c = o.asContainer())
    for (const auto& child : c->children()) paintNode(*child, context, toDevice, nullptr, Route{});
}

void TreePainter::paintShadows(DisplayObject& o, PaintContext& context) {
  cairo_t* cr = context.cairo();
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // A mask depends on where the shape falls within a pixel, not on which pixel. Moving from 10.25
  // to 13.25 keeps the fraction 0.25 and the mask; moving to 13.5 makes a new one. With floor,
  // -0.25 gives 0.75, so the fraction is not negative.
  const double fracX = ctm.x0 - std::floor(ctm.x0), fracY = ctm.y0 - std::floor(ctm.y0);
  if (!o.filterCache_) o.filterCache_ = std::make_unique<FilterCache>();
  auto& masks = o.filterCache_->masks;
  // Masks are matched to filters by index; the stored filter in the test below catches a list
  // whose order or values changed.
  masks.resize(o.filters_.size());

  for (size_t i = 0; i < o.filters_.size(); ++i) {
    const DropShadowFilter& f = o.filters_[i];
    FilterCache::Mask& k = masks[i];
    const bool valid = k.version == o.render_.version && k.filter == f && k.xx == ctm.xx &&
                       k.yx == ctm.yx && k.xy == ctm.xy && k.yy == ctm.yy && k.fracX == fracX &&
                       k.fracY == fracY;
    if (!valid) {
      // The key is filled in before the mask is made, so an empty shape, an oversized mask or a
      // failed surface is remembered as well and not tried again until the key changes.
      k = {};
      k.filter = f;
      k.version = o.render_.version;
      k.xx = ctm.xx, k.yx = ctm.yx, k.xy = ctm.xy, k.yy = ctm.yy;
      k.fracX = fracX, k.fracY = fracY;
      k.tx = ctm.x0, k.ty = ctm.y0;
      const Matrix toDevice{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0};
      const Rectangle shape = toDevice.transformRect(o.getBounds(nullptr));
      if (!shape.isEmpty()) {
        // The box is rounded outward and padded on each side, so the blur has room to spread. With
        // blur 8 and quality 2 the pad is 9; a shape from 10.3 to 50.7 starts at 10 - 9 = 1 and is
        // 51 + 9 - 1 = 59 wide.
        const int pad = ShadowGeometry::pad(f);
        const int ox = static_cast<int>(std::floor(shape.x)) - pad;
        const int oy = static_cast<int>(std::floor(shape.y)) - pad;
        const int w = static_cast<int>(std::ceil(shape.right())) + pad - ox;
        const int h = static_cast<int>(std::ceil(shape.bottom())) + pad - oy;
        // Multiplied in 64 bits, as the product of two large sides could overflow an int. The
        // limit is on the area, so 5000 by 3000 passes.
        if (int64_t(w) * h <= kMaxMaskPixels) {
          // Alpha only: the colours of the painted subtree are dropped, and the filter's colour is
          // applied when the mask is drawn.
          CairoSurface mask = CairoSurface::image(CAIRO_FORMAT_A8, w, h);
          if (mask) {
            {
              CairoContext mc(mask.get());
              // Moves pixel (ox, oy) to the mask's corner. The shift is whole pixels, so the
              // subpixel position stays that of the target.
              const Matrix shifted{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0 - ox, ctm.y0 - oy};
              setMatrix(mc.get(), shifted);
              if (o.scrollRect_) clipTo(mc.get(), *o.scrollRect_);
              // Starts at opacity 1; the opacity accumulated down to the object enters when the
              // mask is drawn, so it is not part of the key.
              PaintContext inner(mc.get(), 1);
              paintInner(o, inner, shifted);
            }
            // cairo needs the flush before its pixels are touched directly, and
            // cairo_surface_mark_dirty afterwards to take notice of the changes.
            cairo_surface_flush(mask.get());
            uint8_t* data = cairo_image_surface_get_data(mask.get());
            const int stride = cairo_image_surface_get_stride(mask.get());
            boxBlur(data, w, h, stride, f.blurX, f.blurY, ShadowGeometry::passes(f));
            const double strength = std::clamp(f.strength, 0.0, 255.0);
            if (strength != 1)
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                  // Rows are stride bytes apart, which may be more than w. With strength 2 a value
                  // of 100 becomes 200, while 150 stops at 255.
                  uint8_t& v = data[y * stride + x];
                  v = static_cast<uint8_t>(std::min(255.0, std::round(v * strength)));
                }
            cairo_surface_mark_dirty(mask.get());
            k.originX = ox;
            k.originY = oy;
            k.surface = std::move(mask);
          }
        }
      }
    }
    if (!k.surface) continue;
    const Point off = ShadowGeometry::offset(f);
    CairoSave save(cr);
    // The mask already holds device pixels, so it is drawn without the object's transformation;
    // otherwise it would be scaled twice.
    cairo_identity_matrix(cr);
    const double alpha = std::clamp(f.alpha, 0.0, 1.0) * context.alpha();
    cairo_set_source_rgba(cr, ((f.color >> 16) & 255) / 255.0, ((f.color >> 8) & 255) / 255.0,
                          (f.color & 255) / 255.0, alpha);
    // A kept mask follows the object by whole pixels: made at 10.25 and drawn at 13.25, it lands 3
    // to the right of its origin, plus the shadow's offset.
    cairo_mask_surface(cr, k.surface.get(), k.originX + (ctm.x0 - k.tx) + off.x,
                       k.originY + (ctm.y0 - k.ty) + off.y);
  }
}

}  // namespace orvo::platform::display::detail
