#include "platform/display/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Surface.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/display/detail/SubtreeExtent.h"
#include "platform/display/detail/TreePainter.h"

namespace orvo::platform::display {

using detail::SubtreeExtent;

namespace {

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
  if (!dirty_.empty())
    detail::TreePainter::draw(root, target.cairoSurface().get(), dirty_, background_, true);
  full_ = false;
  lastRoot_ = &root;
  lastTarget_ = &target;
  lastWidth_ = w;
  lastHeight_ = h;
  return dirty_;
}

void Renderer::renderAll(DisplayObject& root, Surface& target, uint32_t background) {
  detail::TreePainter::draw(root, target.cairoSurface().get(),
                            {{0, 0, target.width(), target.height()}}, background & 0xFFFFFF,
                            false);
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

}  // namespace orvo::platform::display
