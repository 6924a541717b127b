/*
 * Turns recorded drawing commands into fill paths and stroke runs, and paints, measures and
 * hit-tests these with cairo. compile sends the commands through a Compiler in order, then derives
 * the bounds and the largest opaque rectangle from the finished groups. paint and hitTest work
 * from that result alone and do not see the commands again. Painting uses the caller's context and
 * its transform; measuring and hit-testing share a small context with an identity matrix, so their
 * numbers are in local units.
 */
#include "platform/display/detail/GraphicsPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/display/Matrix.h"
#include "platform/display/detail/CairoContext.h"
#include "platform/display/detail/CairoPattern.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/display/detail/PaintContext.h"

namespace orvo::platform::display::detail {

namespace {

// Control-point distance of a cubic Bézier quarter ellipse, as a fraction of the radius.
constexpr double kKappa = 0.5522847498307936;

// A context on a 1 x 1 surface for measuring and hit-testing paths.
cairo_t* scratch() {
  // One context serves all calls, without a lock. Path and matrix are reset on each call, but line
  // settings and fill rule stay from the last use, so callers set those they depend on.
  static CairoSurface surface = CairoSurface::image(CAIRO_FORMAT_A8, 1, 1);
  static CairoContext context(surface.get());
  cairo_t* cr = context.get();
  cairo_new_path(cr);
  cairo_identity_matrix(cr);
  return cr;
}

// Visitor that sorts commands into groups, each with one fill and the strokes drawn while it was
// current. The last group is the open one. Fill and stroke paths track separately whether they
// need a starting move, since a line style can change in the middle of a fill outline.
class Compiler {
 public:
  Compiler() { groups_.emplace_back(); }

  void operator()(const SolidFill& f) { startGroup(f); }
  void operator()(const GradientFill& f) { startGroup(f); }
  void operator()(const EndFill&) { startGroup(std::monostate{}); }
  void operator()(const SetLine& l) {
    line_ = l.style.hasLine() ? std::optional<LineStyle>(l.style) : std::nullopt;
    // Closes the current run so that the next segment opens one with the new style; the fill path
    // goes on undisturbed.
    run_ = -1;
  }
  void operator()(const MoveTo& m) {
    // Only the pen moves; the path gets its move when a segment follows, so repeated moves leave
    // no empty subpaths.
    pen_ = {m.x, m.y};
    fillNeedsMove_ = runNeedsMove_ = true;
  }
  void operator()(const LineTo& l) { segment({PathOp::Line, {{l.x, l.y}}}); }
  void operator()(const CurveTo& c) {
    Point p0 = pen_, cp{c.cx, c.cy}, p{c.x, c.y};
    // Raises the quadratic curve to a cubic by putting each control point two thirds of the way
    // from an end to the quadratic one. From (0,0) by (3,6) to (6,0) the controls are (2,4) and
    // (4,4).
    Point c1{p0.x + 2.0 / 3 * (cp.x - p0.x), p0.y + 2.0 / 3 * (cp.y - p0.y)};
    Point c2{p.x + 2.0 / 3 * (cp.x - p.x), p.y + 2.0 / 3 * (cp.y - p.y)};
    segment({PathOp::Cubic, {c1, c2, p}});
  }
  void operator()(const RectShape& r) {
    shape({{PathOp::Move, {{r.x, r.y}}},
           {PathOp::Line, {{r.x + r.w, r.y}}},
           {PathOp::Line, {{r.x + r.w, r.y + r.h}}},
           {PathOp::Line, {{r.x, r.y + r.h}}},
           {PathOp::Close, {}}});
  }
  // Goes round from the end of the top left corner, and skips the curve of a corner with radius 0.
  // The radii are used as given and must already fit the sides. For a top right corner at (100,0)
  // with radius 10, the curve leaves (90,0) with controls near (95.5,0) and (100,4.5) and ends at
  // (100,10).
  void operator()(const RoundRectShape& r) {
    const double x = r.x, y = r.y, w = r.w, h = r.h;
    const double tl = r.topLeft, tr = r.topRight, bl = r.bottomLeft, br = r.bottomRight;
    const double k = kKappa;
    std::vector<PathOp> ops;
    ops.push_back({PathOp::Move, {{x + tl, y}}});
    ops.push_back({PathOp::Line, {{x + w - tr, y}}});
    if (tr > 0)
      ops.push_back(
          {PathOp::Cubic, {{x + w - tr + k * tr, y}, {x + w, y + tr - k * tr}, {x + w, y + tr}}});
    ops.push_back({PathOp::Line, {{x + w, y + h - br}}});
    if (br > 0)
      ops.push_back(
          {PathOp::Cubic,
           {{x + w, y + h - br + k * br}, {x + w - br + k * br, y + h}, {x + w - br, y + h}}});
    ops.push_back({PathOp::Line, {{x + bl, y + h}}});
    if (bl > 0)
      ops.push_back(
          {PathOp::Cubic, {{x + bl - k * bl, y + h}, {x, y + h - bl + k * bl}, {x, y + h - bl}}});
    ops.push_back({PathOp::Line, {{x, y + tl}}});
    if (tl > 0)
      ops.push_back({PathOp::Cubic, {{x, y + tl - k * tl}, {x + tl - k * tl, y}, {x + tl, y}}});
    ops.push_back({PathOp::Close, {}});
    shape(std::move(ops));
  }
  void operator()(const EllipseShape& e) {
    // One radius of zero still gives a flat outline that a stroke can show; only when neither is
    // positive is there nothing to draw.
    if (e.rx <= 0 && e.ry <= 0) return;
    const double cx = e.cx, cy = e.cy, rx = e.rx, ry = e.ry, k = kKappa;
    shape({{PathOp::Move, {{cx + rx, cy}}},
           {PathOp::Cubic, {{cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry}}},
           {PathOp::Cubic, {{cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy}}},
           {PathOp::Cubic, {{cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry}}},
           {PathOp::Cubic, {{cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy}}},
           {PathOp::Close, {}}});
  }

  // Drops groups that would draw nothing and hands the rest over. The compiler's groups are moved
  // out, so this is called once, at the end.
  std::vector<FillGroup> take() {
    std::erase_if(groups_, [](const FillGroup& g) {
      return g.strokes.empty() && (g.path.empty() || g.fill.index() == 0);
    });
    return std::move(groups_);
  }

 private:
  // Opens a group for a new fill. Pen and line style carry over, but both paths must start again
  // at the pen, and strokes go to a new run so that they are painted above this fill and not with
  // the one before.
  void startGroup(std::variant<std::monostate, SolidFill, GradientFill> fill) {
    groups_.emplace_back();
    groups_.back().fill = std::move(fill);
    fillNeedsMove_ = runNeedsMove_ = true;
    run_ = -1;
  }

  // Gives the open stroke run, creating it on demand, or null when no line style is set. Callers
  // append to it at once, so no run stays empty. The run is remembered by index because growing
  // the vector moves its elements.
  StrokeRun* run() {
    if (!line_) return nullptr;
    FillGroup& g = groups_.back();
    if (run_ < 0) {
      g.strokes.push_back({*line_, {}});
      run_ = static_cast<int>(g.strokes.size()) - 1;
      runNeedsMove_ = true;
    }
    return &g.strokes[run_];
  }

  void segment(PathOp op) {
    FillGroup& g = groups_.back();
    if (g.fill.index() != 0) {
      // The move uses the pen as it was before this segment, which is why the pen is updated last.
      // If a line style is set after a fill has gone from (0,0) to (10,0), the fill path
      // continues, while the new run begins with its own move to (10,0).
      if (fillNeedsMove_) g.path.push_back({PathOp::Move, {pen_}});
      fillNeedsMove_ = false;
      g.path.push_back(op);
    }
    // run() has to come before the flag is read, since opening a run sets it.
    if (StrokeRun* r = run()) {
      if (runNeedsMove_) r->path.push_back({PathOp::Move, {pen_}});
      runNeedsMove_ = false;
      r->path.push_back(op);
    }
    pen_ = op.kind == PathOp::Cubic ? op.p[2] : op.p[0];
  }

  // Adds a whole closed outline to the fill and to the stroke run. The operations must begin with
  // a move: its point becomes the pen, and a later segment starts a new subpath there.
  void shape(std::vector<PathOp> ops) {
    FillGroup& g = groups_.back();
    if (g.fill.index() != 0) g.path.insert(g.path.end(), ops.begin(), ops.end());
    if (StrokeRun* r = run()) r->path.insert(r->path.end(), ops.begin(), ops.end());
    pen_ = ops.front().p[0];
    fillNeedsMove_ = runNeedsMove_ = true;
  }

  std::vector<FillGroup> groups_;
  std::optional<LineStyle> line_;
  int run_ = -1;
  Point pen_;
  bool fillNeedsMove_ = true;
  bool runNeedsMove_ = true;
};

// Appends a path; `map` turns local points into the coordinates the context expects.
template <class Map>
void appendPath(cairo_t* cr, const std::vector<PathOp>& path, Map map) {
  for (const PathOp& op : path) {
    switch (op.kind) {
      case PathOp::Move: {
        Point p = map(op.p[0]);
        cairo_move_to(cr, p.x, p.y);
        break;
      }
      case PathOp::Line: {
        Point p = map(op.p[0]);
        cairo_line_to(cr, p.x, p.y);
        break;
      }
      case PathOp::Cubic: {
        Point a = map(op.p[0]), b = map(op.p[1]), c = map(op.p[2]);
        cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y);
        break;
      }
      case PathOp::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

void appendLocal(cairo_t* cr, const std::vector<PathOp>& path) {
  appendPath(cr, path, [](Point p) { return p; });
}

void setLineShape(cairo_t* cr, const LineStyle& s, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, s.caps == CapsStyle::None    ? CAIRO_LINE_CAP_BUTT
                         : s.caps == CapsStyle::Round ? CAIRO_LINE_CAP_ROUND
                                                      : CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, s.joints == JointStyle::Round   ? CAIRO_LINE_JOIN_ROUND
                          : s.joints == JointStyle::Miter ? CAIRO_LINE_JOIN_MITER
                                                          : CAIRO_LINE_JOIN_BEVEL);
  cairo_set_miter_limit(cr, std::max(1.0, s.miterLimit));
}

void setRgba(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                        (rgb & 255) / 255.0, alpha);
}

void fillGradient(cairo_t* cr, const GradientFill& g, double alpha) {
  // A box squeezed to a line has no inverse to place the gradient with. The path is dropped
  // unpainted, or it would join the next one appended to this context.
  if (!g.box.invertible()) {
    cairo_new_path(cr);
    return;
  }
  // In gradient space the colours run along x from -819.2 to 819.2. A stop with ratio 51 sits at
  // 51 / 255 = 0.2 of the way, at x = -491.52.
  CairoPattern pattern(cairo_pattern_create_linear(-819.2, 0, 819.2, 0));
  for (const GradientStop& s : g.stops)
    cairo_pattern_add_color_stop_rgba(
        pattern.get(), s.ratio / 255.0, ((s.color >> 16) & 255) / 255.0,
        ((s.color >> 8) & 255) / 255.0, (s.color & 255) / 255.0, s.alpha * alpha);
  cairo_pattern_set_extend(pattern.get(), g.spread == SpreadMethod::Pad ? CAIRO_EXTEND_PAD
                                          : g.spread == SpreadMethod::Reflect
                                              ? CAIRO_EXTEND_REFLECT
                                              : CAIRO_EXTEND_REPEAT);
  // Cairo's pattern matrix leads from user space to pattern space, the opposite way to box, hence
  // the inverse.
  Matrix inv = g.box.inverted();
  cairo_matrix_t m;
  cairo_matrix_init(&m, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
  cairo_pattern_set_matrix(pattern.get(), &m);
  cairo_set_source(cr, pattern.get());
  cairo_fill(cr);
}

void stroke(cairo_t* cr, const StrokeRun& run, double alpha) {
  const LineStyle& s = run.style;
  const double a = s.alpha * alpha;
  if (a <= 0 || run.path.empty()) return;
  // Other lines are stroked under the context's transform, which scales their width along with the
  // shape.
  const bool deviceSpace = s.thickness == 0 || s.pixelHinting || s.scaleMode == LineScaleMode::None;
  if (!deviceSpace) {
    appendLocal(cr, run.path);
    setLineShape(cr, s, s.thickness);
    setRgba(cr, s.color, a);
    cairo_stroke(cr);
    return;
  }
  // Hairlines, unscaled and hinted lines are drawn in device pixels.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // The square root of the area factor serves as one scale for both axes: stretched 2 by 8, a line
  // of thickness 3 becomes 3 * 4 = 12 pixels wide.
  const double scale = std::sqrt(std::abs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
  double width = s.thickness == 0                       ? 1
                 : s.scaleMode == LineScaleMode::Normal ? s.thickness * scale
                                                        : s.thickness;
  const bool hint = s.pixelHinting;
  if (hint) width = std::max(1.0, std::round(width));
  // A hinted line of odd width is centred on a pixel's middle and one of even width on a pixel
  // edge, so both sides fall on whole pixels. Width 3 at 10.2 snaps to 10.5 and covers 9 to 12;
  // width 2 at 10.6 snaps to 11 and covers 10 to 12.
  const bool odd = static_cast<long long>(width) % 2 == 1;
  auto snap = [odd](double v) { return odd ? std::floor(v) + 0.5 : std::round(v); };
  CairoSave save(cr);
  // With the identity set, path and width are taken as device pixels, so the points are mapped by
  // hand with the matrix read earlier. The saved state brings the transform back for the shapes
  // that follow.
  cairo_identity_matrix(cr);
  appendPath(cr, run.path, [&](Point p) {
    double x = ctm.xx * p.x + ctm.xy * p.y + ctm.x0;
    double y = ctm.yx * p.x + ctm.yy * p.y + ctm.y0;
    return hint ? Point{snap(x), snap(y)} : Point{x, y};
  });
  setLineShape(cr, s, width);
  setRgba(cr, s.color, a);
  cairo_stroke(cr);
}

Rectangle extents(cairo_t* cr, bool strokeExtents) {
  double x1, y1, x2, y2;
  if (strokeExtents)
    cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
  else
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
  // Measuring leaves the path in place; it is cleared so that the next one is measured alone.
  cairo_new_path(cr);
  return {x1, y1, x2 - x1, y2 - y1};
}

// The rectangle a path outlines when it is one closed run of four straight axis-aligned
// sides (a fourth side back to the start may be left to the closing); otherwise empty.
Rectangle rectangleOf(const std::vector<PathOp>& path) {
  std::vector<Point> corners;
  for (size_t i = 0; i < path.size(); ++i) {
    const PathOp& op = path[i];
    if (op.kind == PathOp::Close) {
      // A close is accepted only as the last operation and a move only as the first, so a second
      // subpath, which could cut a hole, rules the rectangle out.
      if (i + 1 != path.size()) return {};
    } else if (op.kind == PathOp::Cubic || (op.kind == PathOp::Move) != (i == 0)) {
      return {};
    } else {
      corners.push_back(op.p[0]);
    }
  }
  // A rounded rectangle with all radii 0 comes here with its first corner repeated at the end.
  if (corners.size() == 5 && corners[4] == corners[0]) corners.pop_back();
  if (corners.size() != 4) return {};
  // Sides turn by a right angle at every corner: across, down, back, up (in some order).
  for (size_t i = 0; i < 4; ++i) {
    const Point a = corners[i], b = corners[(i + 1) % 4], c = corners[(i + 2) % 4];
    const bool across = a.y == b.y && a.x != b.x, upDown = a.x == b.x && a.y != b.y;
    if (!across && !upDown) return {};
    // Rejects a side that runs on in the direction of the one before. For (0,0), (4,0), (4,3) the
    // first side is across and the second is not, so the corner passes.
    if (across == (b.y == c.y)) return {};
  }
  // Taking minimum and maximum gives a positive size whichever way round the outline was drawn.
  double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// A rectangle that may be a line (zero width or height) grown into an area.
Rectangle grow(const Rectangle& r, double d) {
  return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d};
}

}  // namespace

std::shared_ptr<const CompiledGraphics> GraphicsPainter::compile(
    const std::vector<GraphicsCommand>& commands) {
  Compiler compiler;
  for (const GraphicsCommand& c : commands) std::visit(compiler, c);
  auto out = std::make_shared<CompiledGraphics>();
  out->groups = compiler.take();

  cairo_t* cr = scratch();
  Rectangle bounds;
  for (const FillGroup& g : out->groups) {
    if (g.fill.index() != 0 && !g.path.empty()) {
      // Each path is measured on its own: extents clears it, and the line settings must be in
      // place before a stroke is measured.
      appendLocal(cr, g.path);
      bounds = bounds.unionWith(extents(cr, false));
    }
    for (const StrokeRun& r : g.strokes) {
      appendLocal(cr, r.path);
      if (r.style.thickness > 0) {
        setLineShape(cr, r.style, r.style.thickness);
        bounds = bounds.unionWith(extents(cr, true));
      } else {
        // A hairline has no width in local space: half a unit on each side stands for it.
        bounds = bounds.unionWith(grow(extents(cr, false), 0.5));
      }
    }
  }
  out->bounds = bounds;
  for (const FillGroup& g : out->groups) {
    const auto* solid = std::get_if<SolidFill>(&g.fill);
    // Only solid fills at full alpha qualify. The alpha of a later paint context is not known here
    // and is not counted in.
    if (!solid || solid->alpha < 1) continue;
    const Rectangle r = rectangleOf(g.path);
    // Keeps the largest single rectangle and joins none: of 100 x 50 and 20 x 20 the first stays,
    // with 5000 against 400. An empty result has area 0 and never replaces anything.
    if (r.width * r.height > out->opaque.width * out->opaque.height) out->opaque = r;
  }
  return out;
}

void GraphicsPainter::paint(const CompiledGraphics& graphics, PaintContext& context) {
  cairo_t* cr = context.cairo();
  const double alpha = context.alpha();
  // Discards any path the caller left in the context, which would otherwise become part of the
  // first fill.
  cairo_new_path(cr);
  for (const FillGroup& g : graphics.groups) {
    if (!g.path.empty()) {
      if (const auto* solid = std::get_if<SolidFill>(&g.fill)) {
        if (solid->alpha * alpha > 0) {
          appendLocal(cr, g.path);
          // Under the even-odd rule a shape drawn inside another in the same fill leaves a hole: a
          // point in both is enclosed twice and stays unpainted.
          cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
          setRgba(cr, solid->color, solid->alpha * alpha);
          cairo_fill(cr);
        }
      } else if (const auto* gradient = std::get_if<GradientFill>(&g.fill)) {
        appendLocal(cr, g.path);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillGradient(cr, *gradient, alpha);
      }
    }
    // Strokes follow their own group's fill and precede the next group's, so a later fill can
    // cover them.
    for (const StrokeRun& r : g.strokes) stroke(cr, r, alpha);
  }
}

bool GraphicsPainter::hitTest(const CompiledGraphics& graphics, Point p) {
  // A cheap way out before any path is built. The margin of one unit keeps points right at the
  // edge for the exact tests below.
  if (!graphics.bounds.inflated(1).contains(p)) return false;
  cairo_t* cr = scratch();
  for (const FillGroup& g : graphics.groups) {
    // Alpha is not looked at, so a fill with alpha 0, which paint skips, still catches the
    // pointer. The same fill rule as in paint keeps holes open here too.
    if (g.fill.index() != 0 && !g.path.empty()) {
      appendLocal(cr, g.path);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      bool in = cairo_in_fill(cr, p.x, p.y);
      // The test does not consume the path, and a leftover would be counted into the next one.
      cairo_new_path(cr);
      if (in) return true;
    }
    for (const StrokeRun& r : g.strokes) {
      appendLocal(cr, r.path);
      // A hairline has no width of its own and is tested as one local unit wide, matching the half
      // unit on each side in the bounds.
      setLineShape(cr, r.style, r.style.thickness > 0 ? r.style.thickness : 1);
      bool in = cairo_in_stroke(cr, p.x, p.y);
      cairo_new_path(cr);
      if (in) return true;
    }
  }
  return false;
}

}  // namespace orvo::platform::display::detail
