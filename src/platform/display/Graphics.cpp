/*
 * Checks and normalises drawing calls, then stores them as a list of commands. Painting, bounds
 * and hit tests work from a compiled form of that list, built on first use and kept until the
 * drawing changes. Each change therefore goes through record() or clear(), which drop the compiled
 * form before telling the owner. An empty list is answered without compiling anything.
 */
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/display/detail/GraphicsPainter.h"

namespace orvo::platform::display {

namespace {
bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
}  // namespace

Graphics::Graphics(std::function<void()> changed) : changed_(std::move(changed)) {}

Graphics::~Graphics() = default;

// The compiled form goes before the callback runs, so an owner that asks for bounds() from inside
// it already gets the new drawing.
void Graphics::record(detail::GraphicsCommand command) {
  commands_.push_back(std::move(command));
  compiled_.reset();
  if (changed_) changed_();
}

void Graphics::clear() {
  // Clearing a drawing that is already empty does not notify the owner, so repeated clears cause
  // no redraw.
  bool had = !commands_.empty();
  commands_.clear();
  compiled_.reset();
  if (had && changed_) changed_();
}

void Graphics::beginFill(uint32_t color, double alpha) {
  if (!finite({alpha})) return;
  // Bits above the low 24 are dropped, so 0xFF336699 is stored as 0x336699 and opacity comes from
  // `alpha` alone.
  record(detail::SolidFill{color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)});
}

void Graphics::beginGradientFill(std::vector<GradientStop> stops, const Matrix& box,
                                 SpreadMethod spread) {
  if (stops.empty()) return;
  for (GradientStop& s : stops) {
    // One bad stop rejects the whole gradient; nothing has been recorded yet, so the previous fill
    // stays in effect.
    if (!finite({s.alpha, s.ratio})) return;
    s.color &= 0xFFFFFF;
    s.alpha = std::clamp(s.alpha, 0.0, 1.0);
    s.ratio = std::clamp(s.ratio, 0.0, 255.0);
  }
  if (!finite({box.a, box.b, box.c, box.d, box.tx, box.ty})) return;
  record(detail::GradientFill{std::move(stops), box, spread});
}

void Graphics::endFill() { record(detail::EndFill{}); }

void Graphics::lineStyle(const LineStyle& style) {
  LineStyle s = style;
  // NaN passes because it means no line, while an infinite thickness is refused.
  if (!std::isnan(s.thickness) && !finite({s.thickness})) return;
  if (!finite({s.alpha, s.miterLimit})) return;
  s.color &= 0xFFFFFF;
  s.alpha = std::clamp(s.alpha, 0.0, 1.0);
  if (s.thickness < 0) s.thickness = 0;
  record(detail::SetLine{s});
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha) {
  LineStyle s;
  s.thickness = thickness;
  s.color = color;
  s.alpha = alpha;
  lineStyle(s);
}

void Graphics::moveTo(double x, double y) {
  if (finite({x, y})) record(detail::MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
  if (finite({x, y})) record(detail::LineTo{x, y});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
  if (finite({cx, cy, x, y})) record(detail::CurveTo{cx, cy, x, y});
}

void Graphics::drawRect(double x, double y, double w, double h) {
  if (!finite({x, y, w, h})) return;
  // x has to move before w changes sign: x = 10, w = -4 becomes x = 6, w = 4.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  record(detail::RectShape{x, y, w, h});
}

void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr,
                                    double bl, double br) {
  if (!finite({x, y, w, h, tl, tr, bl, br})) return;
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  // Taken after the sizes are made positive, so the clamp range is never reversed. A 100 by 20 box
  // limits each radius to 10.
  double limit = std::min(w, h) / 2;
  auto cut = [limit](double r) { return std::clamp(r, 0.0, limit); };
  record(detail::RoundRectShape{x, y, w, h, cut(tl), cut(tr), cut(bl), cut(br)});
}

void Graphics::drawCircle(double x, double y, double radius) {
  if (!finite({x, y, radius})) return;
  radius = std::abs(radius);
  record(detail::EllipseShape{x, y, radius, radius});
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
  if (!finite({x, y, w, h})) return;
  // The centre comes out right for either sign, so only the radii need abs: x = 10, w = -4 gives
  // centre 8 and radius 2.
  record(detail::EllipseShape{x + w / 2, y + h / 2, std::abs(w) / 2, std::abs(h) / 2});
}

// The reference lasts only until the next recorded command or clear().
const detail::CompiledGraphics& Graphics::compiled() const {
  if (!compiled_) compiled_ = detail::GraphicsPainter::compile(commands_);
  return *compiled_;
}

Rectangle Graphics::bounds() const {
  if (commands_.empty()) return {};
  return compiled().bounds;
}

Rectangle Graphics::opaqueBounds() const {
  if (commands_.empty()) return {};
  return compiled().opaque;
}

bool Graphics::hitTest(Point local) const {
  if (commands_.empty()) return false;
  return detail::GraphicsPainter::hitTest(compiled(), local);
}

void Graphics::paint(detail::PaintContext& context) const {
  if (commands_.empty()) return;
  detail::GraphicsPainter::paint(compiled(), context);
}

}  // namespace orvo::platform::display
