#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Surface.h"
#include "platform/display/detail/BoxBlur.h"
#include "platform/display/detail/CairoContext.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/display/detail/FilterCache.h"
#include "platform/display/detail/PaintContext.h"
#include "platform/display/detail/ShadowGeometry.h"

namespace orvo::platform::display {

using detail::ShadowGeometry;
using detail::SubtreeExtent;

namespace {

// Shadow masks larger than this are not made (the object casts no shadow then).
constexpr int64_t kMaxMaskPixels = 4096 * 4096;

// The pixels an area touches, with one pixel to spare for anti-aliasing and hinting.
PixelRect toPixels(const Rectangle& r, int w, int h) {
  if (r.isEmpty()) return {};
  int x0 = std::max(0, static_cast<int>(std::floor(r.x)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor(r.y)) - 1);
  int x1 = std::min(w, static_cast<int>(std::ceil(r.right())) + 1);
  int y1 = std::min(h, static_cast<int>(std::ceil(r.bottom())) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool touches(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
         b.y <= a.y + a.height;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Areas as a few disjoint-or-separate pixel rectangles: touching ones are merged, and past
// a limit everything becomes one bounding rectangle.
std::vector<PixelRect> merge(const std::vector<Rectangle>& areas, int w, int h) {
  std::vector<PixelRect> rects;
  for (const Rectangle& a : areas) {
    PixelRect p = toPixels(a, w, h);
    if (p.width > 0) rects.push_back(p);
  }
  auto boundingBox = [&] {
    PixelRect all = rects.front();
    for (const PixelRect& r : rects) all = unite(all, r);
    rects.assign(1, all);
  };
  if (rects.empty()) return rects;
  if (rects.size() > 4 * Renderer::kMaxDirtyRects) {
    boundingBox();
    return rects;
  }
  for (bool mergedAny = true; mergedAny;) {
    mergedAny = false;
    for (size_t i = 0; i < rects.size() && !mergedAny; ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        if (touches(rects[i], rects[j])) {
          rects[i] = unite(rects[i], rects[j]);
          rects.erase(rects.begin() + j);
          mergedAny = true;
          break;
        }
  }
  if (rects.size() > Renderer::kMaxDirtyRects) boundingBox();
  return rects;
}

void applyTransform(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_transform(cr, &cm);
}

void clipTo(cairo_t* cr, const Rectangle& r) {
  cairo_new_path(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::setBackground(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (rgb == background_) return;
  background_ = rgb;
  full_ = true;
}

const std::vector<PixelRect>& Renderer::render(DisplayObject& root, Surface& target) {
  const int w = target.width(), h = target.height();
  const Rectangle screen{0, 0, double(w), double(h)};
  const bool full =
      full_ || &root != lastRoot_ || &target != lastTarget_ || w != lastWidth_ || h != lastHeight_;
  dirty_.clear();
  if (full) {
    settle(root, Matrix{}, screen, nullptr);
    dirty_.push_back({0, 0, w, h});
  } else {
    std::vector<Rectangle> areas;
    settle(root, Matrix{}, screen, &areas);
    areas.insert(areas.end(), root.render_.exposed.begin(), root.render_.exposed.end());
    dirty_ = merge(areas, w, h);
  }
  root.render_.exposed.clear();
  if (!dirty_.empty()) draw(root, target, dirty_, background_, true);
  full_ = false;
  lastRoot_ = &root;
  lastTarget_ = &target;
  lastWidth_ = w;
  lastHeight_ = h;
  return dirty_;
}

void Renderer::renderAll(DisplayObject& root, Surface& target, uint32_t background) {
  draw(root, target, {{0, 0, target.width(), target.height()}}, background & 0xFFFFFF, false);
}

// Only the marked paths are walked. Below a changed object the marks are cleared without
// adding areas (its own two areas cover its subtree), and so are they below a hidden one.
// An object's `drawn` is kept in its parent's space, so that moving or scrolling an
// ancestor leaves it right; only shadows depend on the device scale, which is why a scale
// change walks on into the subtrees that cast them.
void Renderer::settle(DisplayObject& o, const Matrix& parentToDevice, const Rectangle& clip,
                      std::vector<Rectangle>* areas) {
  auto& rs = o.render_;
  const Matrix m = parentToDevice.concat(o.transform());
  const bool rescaled = m.a != rs.drawnSx || m.d != rs.drawnSy;
  const bool shadows = rescaled && (!o.filters_.empty() || SubtreeExtent::of(o).shadowsBelow);
  if (!rs.dirty && !rs.childDirty && !shadows) return;
  const bool changed = rs.dirty;
  if (changed && areas) areas->push_back(parentToDevice.transformRect(rs.drawn).intersection(clip));
  rs.drawn = o.visible_ ? o.transform().transformRect(SubtreeExtent::visualBounds(o, m.a, m.d))
                        : Rectangle{};
  rs.drawnSx = m.a;
  rs.drawnSy = m.d;
  if (changed && areas) areas->push_back(parentToDevice.transformRect(rs.drawn).intersection(clip));
  const bool walk = rs.childDirty || (shadows && SubtreeExtent::of(o).shadowsBelow);
  rs.dirty = rs.childDirty = false;
  DisplayObjectContainer* c = o.asContainer();
  if (!walk || !c) return;
  const Rectangle inner = o.scrollRect_ ? clip.intersection(m.transformRect(*o.scrollRect_)) : clip;
  std::vector<Rectangle>* below = changed || !o.visible_ ? nullptr : areas;
  for (const auto& child : c->children()) settle(*child, m, inner, below);
}

void Renderer::draw(DisplayObject& root, Surface& target, const std::vector<PixelRect>& rects,
                    uint32_t background, bool cull) {
  cairo_surface_t* surface = target.cairoSurface().get();
  {
    detail::CairoContext context(surface);
    cairo_t* cr = context.get();
    Rectangle bounds;
    for (const PixelRect& r : rects) {
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      bounds = bounds.unionWith({double(r.x), double(r.y), double(r.width), double(r.height)});
    }
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, ((background >> 16) & 255) / 255.0, ((background >> 8) & 255) / 255.0,
                         (background & 255) / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    detail::PaintContext top(cr, 1);
    const Matrix m = root.transform();
    if (!cull || m.transformRect(SubtreeExtent::visualBounds(root, m.a, m.d)).intersects(bounds))
      paintNode(root, top, Matrix{}, cull ? &bounds : nullptr);
  }
  cairo_surface_flush(surface);
}

void Renderer::paintNode(DisplayObject& o, detail::PaintContext& parent,
                         const Matrix& parentToDevice, const Rectangle* clip) {
  if (!o.visible_) return;
  const double a = parent.alpha() * o.alpha_;
  if (a <= 0) return;
  const Matrix m = parentToDevice.concat(o.transform());
  cairo_t* cr = parent.cairo();
  detail::CairoSave save(cr);
  applyTransform(cr, o.transform());
  detail::PaintContext context(cr, a);
  // Shadows spread beyond the object's own clip, so they come first.
  if (!o.filters_.empty()) paintShadows(o, context);
  if (!o.scrollRect_) return paintInner(o, context, m, clip);
  clipTo(cr, *o.scrollRect_);
  if (!clip) return paintInner(o, context, m, nullptr);
  const Rectangle inner = clip->intersection(m.transformRect(*o.scrollRect_));
  paintInner(o, context, m, &inner);
}

void Renderer::paintInner(DisplayObject& o, detail::PaintContext& context, const Matrix& toDevice,
                          const Rectangle* clip) {
  o.paintContent(context);
  DisplayObjectContainer* c = o.asContainer();
  if (!c) return;
  const auto& kids = c->children();
  if (!clip) {
    for (const auto& child : kids) paintNode(*child, context, toDevice, nullptr);
    return;
  }
  // Children are culled in this object's space, against the clip brought into it.
  if (!toDevice.invertible()) return;
  const Rectangle local = toDevice.inverted().transformRect(*clip);
  const auto& areas = SubtreeExtent::visualAreas(o, toDevice.a, toDevice.d);
  for (size_t i = 0; i < kids.size(); ++i)
    if (areas[i].intersects(local)) paintNode(*kids[i], context, toDevice, clip);
}

void Renderer::paintShadows(DisplayObject& o, detail::PaintContext& context) {
  cairo_t* cr = context.cairo();
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  const double fracX = ctm.x0 - std::floor(ctm.x0), fracY = ctm.y0 - std::floor(ctm.y0);
  if (!o.filterCache_) o.filterCache_ = std::make_unique<detail::FilterCache>();
  auto& masks = o.filterCache_->masks;
  masks.resize(o.filters_.size());

  for (size_t i = 0; i < o.filters_.size(); ++i) {
    const DropShadowFilter& f = o.filters_[i];
    detail::FilterCache::Mask& k = masks[i];
    const bool valid = k.version == o.render_.version && k.filter == f && k.xx == ctm.xx &&
                       k.yx == ctm.yx && k.xy == ctm.xy && k.yy == ctm.yy && k.fracX == fracX &&
                       k.fracY == fracY;
    if (!valid) {
      k = {};
      k.filter = f;
      k.version = o.render_.version;
      k.xx = ctm.xx, k.yx = ctm.yx, k.xy = ctm.xy, k.yy = ctm.yy;
      k.fracX = fracX, k.fracY = fracY;
      k.tx = ctm.x0, k.ty = ctm.y0;
      const Matrix toDevice{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0};
      const Rectangle shape = toDevice.transformRect(o.getBounds(nullptr));
      if (!shape.isEmpty()) {
        const int pad = ShadowGeometry::pad(f);
        const int ox = static_cast<int>(std::floor(shape.x)) - pad;
        const int oy = static_cast<int>(std::floor(shape.y)) - pad;
        const int w = static_cast<int>(std::ceil(shape.right())) + pad - ox;
        const int h = static_cast<int>(std::ceil(shape.bottom())) + pad - oy;
        if (int64_t(w) * h <= kMaxMaskPixels) {
          detail::CairoSurface mask = detail::CairoSurface::image(CAIRO_FORMAT_A8, w, h);
          if (mask) {
            {
              detail::CairoContext mc(mask.get());
              cairo_matrix_t m = ctm;
              m.x0 -= ox;
              m.y0 -= oy;
              cairo_set_matrix(mc.get(), &m);
              if (o.scrollRect_) clipTo(mc.get(), *o.scrollRect_);
              detail::PaintContext inner(mc.get(), 1);
              paintInner(o, inner, Matrix{}, nullptr);
            }
            cairo_surface_flush(mask.get());
            uint8_t* data = cairo_image_surface_get_data(mask.get());
            const int stride = cairo_image_surface_get_stride(mask.get());
            detail::boxBlur(data, w, h, stride, f.blurX, f.blurY, ShadowGeometry::passes(f));
            const double strength = std::clamp(f.strength, 0.0, 255.0);
            if (strength != 1)
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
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
    detail::CairoSave save(cr);
    cairo_identity_matrix(cr);
    const double alpha = std::clamp(f.alpha, 0.0, 1.0) * context.alpha();
    cairo_set_source_rgba(cr, ((f.color >> 16) & 255) / 255.0, ((f.color >> 8) & 255) / 255.0,
                          (f.color & 255) / 255.0, alpha);
    cairo_mask_surface(cr, k.surface.get(), k.originX + (ctm.x0 - k.tx) + off.x,
                       k.originY + (ctm.y0 - k.ty) + off.y);
  }
}

}  // namespace orvo::platform::display
