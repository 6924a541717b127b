// Redraw cost of a page-like display tree against the frame budget and against drawing the
// same primitives straight on Cairo in the same run.
//
// The page holds 200 display objects with borders and gradients and 60 text fields.
//
//   full:  the whole 720 x 1280 stage drawn again
//   strip: a 720 x 200 band of it drawn again after its objects changed

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/value/Utf.h"

using namespace orvo::platform::display;
using orvo::platform::text::TextField;
using orvo::platform::text::TextFormat;

namespace {

// Builds one page twice from the same flat lists of shapes and captions, once as a retained
// display tree and once as direct Cairo and Pango calls, and times both for a full redraw and for
// one horizontal strip. The lists use stage coordinates, and Page turns them into parent-relative
// positions by fixed list indexes, so the order in which the lists are filled is part of the
// contract. Setup stays outside the timed loops. The reporter stores each case's time by benchmark
// name and prints the ratios once all cases have run.
constexpr int kWidth = 720, kHeight = 1280;
constexpr double kFrameBudgetMs = 16.7;
constexpr double kStripTop = 500, kStripHeight = 200;

// One drawn object: a bordered rounded rectangle (or circle) with a two-stop gradient, at a
// stage position.
struct Primitive {
  // The box is in stage coordinates with its top-left corner at x, y. That holds for circles too,
  // where w and h are the diameters.
  double x, y, w, h;
  double radii[4];  // top-left, top-right, bottom-left, bottom-right
  bool circle;
  // Colours are packed as 0xRRGGBB without alpha; both drawing paths treat them as opaque.
  uint32_t from, to, border;
  double borderWidth;
};

// The page: a title bar with two buttons; a content layer holding a full-width section band
// (the strip that changes) under 39 tiles in three columns, each tile with an icon, a badge
// and two bars: 3 + 1 + 1 + 39 * 5 = 200 display objects.
std::vector<Primitive> pagePrimitives() {
  // Page relies on this order: index 0 is the title bar, 1 and 2 the buttons, 3 the band, and from
  // 4 on come groups of five, a tile followed by its four parts. The list has 199 entries; the
  // 200th display object is the content layer, which draws nothing itself.
  std::vector<Primitive> p;
  p.push_back({0, 0, 720, 100, {0, 0, 0, 0}, false, 0x17B3ED, 0x0E8CC0, 0x0A6A93, 2});
  for (int i = 0; i < 2; ++i)
    p.push_back(
        {20.0 + i * 480, 25, 200, 50, {10, 10, 10, 10}, false, 0xFFFFFF, 0xDDEEFF, 0x0A6A93, 1});
  p.push_back(
      {0, kStripTop, 720, kStripHeight, {0, 0, 0, 0}, false, 0xF8F8F8, 0xE4E4E4, 0xDDDDDD, 1});
  for (int t = 0; t < 39; ++t) {
    // Tiles fill row by row. For t = 38 the column is 2 and the row 12, so x = 484 and y = 1190;
    // the tile ends at 712 x 1274, just inside the stage.
    double x = 8 + (t % 3) * 238, y = 110 + (t / 3) * 90;
    p.push_back({x, y, 228, 84, {8, 8, 0, 0}, false, 0xFFFFFF, 0xF0F0F0, 0xBBBBBB, 1});
    p.push_back({x + 10, y + 12, 60, 60, {}, true, 0xFFCC66, 0xFF9933, 0xCC6600, 2});
    p.push_back({x + 190, y + 8, 28, 20, {10, 10, 10, 10}, false, 0xFF4444, 0xCC0000, 0x990000, 1});
    p.push_back({x + 80, y + 20, 130, 18, {4, 4, 4, 4}, false, 0xE0E0E0, 0xC8C8C8, 0xA0A0A0, 1});
    p.push_back({x + 80, y + 48, 100, 18, {4, 4, 4, 4}, false, 0xD0E8FF, 0xA8D0F0, 0x7AA8D0, 1});
  }
  return p;
}

// One text field: a caption at a stage position, in a given size and colour.
struct Label {
  double x, y, w, h;
  std::u16string text;
  double size;
  uint32_t color;
};

// 60 text fields: the page title, a caption on each of the 39 tiles and 20 labels on the
// section band (the strip that changes).
std::vector<Label> pageLabels() {
  // The order matters here as well: index 0 is the title, 1 to 39 are the captions in tile order,
  // and 40 to 59 are the band's labels.
  std::vector<Label> l;
  l.push_back({260, 30, 200, 40, u"课堂", 31, 0xFFFFFF});
  for (int t = 0; t < 39; ++t) {
    double x = 8 + (t % 3) * 238, y = 110 + (t / 3) * 90;
    l.push_back({x + 80, y + 62, 140, 22, u"周六上午A班 " + std::u16string(1, u'0' + t % 10), 16,
                 0x333333});
  }
  // Two rows of ten labels. For i = 13 the column is 3 and the row 1, so x = 223 and y = 620,
  // still inside the band, which ends at 700.
  for (int i = 0; i < 20; ++i)
    l.push_back({10.0 + (i % 10) * 71, kStripTop + 40 + (i / 10) * 80, 70, 40,
                 i % 2 ? u"学生" : u"Lesson", 23, 0x000000});
  return l;
}

// parentX and parentY are the parent's stage position. Subtracting them makes the field's position
// local, so the text lands where the straight drawing puts it.
std::shared_ptr<TextField> makeField(const Label& label, double parentX, double parentY) {
  auto field = std::make_shared<TextField>();
  TextFormat format;
  format.font = u"Noto Sans CJK SC";
  format.size = label.size;
  format.color = label.color;
  field->setDefaultTextFormat(format);
  field->setText(label.text);
  field->setX(label.x - parentX);
  field->setY(label.y - parentY);
  field->setWidth(label.w);
  field->setHeight(label.h);
  return field;
}

// Draws at the local origin and ignores p.x and p.y; the caller must place the owning object. The
// quarter-turn of the gradient box makes the colours run from top to bottom, as the vertical
// pattern in drawStraight does.
void drawInto(Graphics& g, const Primitive& p) {
  g.beginGradientFill({{p.from, 1, 0}, {p.to, 1, 255}},
                      Matrix::createGradientBox(p.w, p.h, 3.14159265358979 / 2));
  LineStyle line;
  line.thickness = p.borderWidth;
  line.color = p.border;
  line.pixelHinting = true;
  g.lineStyle(line);
  if (p.circle)
    g.drawEllipse(0, 0, p.w, p.h);
  else
    g.drawRoundRectComplex(0, 0, p.w, p.h, p.radii[0], p.radii[1], p.radii[2], p.radii[3]);
  g.endFill();
}

// The stage owns the tree, while band is also kept as a member so that the strip benchmark can
// change it between frames.
struct Page {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(kWidth, kHeight);
  std::shared_ptr<Sprite> band = std::make_shared<Sprite>();
  int objects = 0;

  Page() {
    auto prims = pagePrimitives();
    auto title = std::make_shared<Sprite>();
    drawInto(title->graphics(), prims[0]);
    stage->addChild(title);
    for (int i = 1; i <= 2; ++i) {
      auto b = std::make_shared<Sprite>();
      b->setX(prims[i].x);
      b->setY(prims[i].y);
      drawInto(b->graphics(), prims[i]);
      title->addChild(b);
    }
    auto content = std::make_shared<Sprite>();
    // The content layer sits 100 below the stage's top and shows 720 x 1180 of itself. Its direct
    // children therefore subtract 100 from their stage y: the band at 500 gets 400.
    content->setScrollRect(Rectangle{0, 0, kWidth, kHeight - 100});
    content->setY(100);
    stage->addChild(content);
    band->setY(prims[3].y - 100);
    drawInto(band->graphics(), prims[3]);
    content->addChild(band);
    objects = 5;
    // i steps from tile to tile, and i + 1 to i + 4 are that tile's parts, placed relative to the
    // tile. A change to the number of parts per tile must be made here, in pagePrimitives and in
    // the caption loop below.
    for (size_t i = 4; i < prims.size(); i += 5) {
      auto tile = std::make_shared<Sprite>();
      tile->setX(prims[i].x);
      tile->setY(prims[i].y - 100);
      drawInto(tile->graphics(), prims[i]);
      content->addChild(tile);
      for (size_t k = 1; k < 5; ++k) {
        auto part = std::make_shared<Shape>();
        part->setX(prims[i + k].x - prims[i].x);
        part->setY(prims[i + k].y - prims[i].y);
        drawInto(part->graphics(), prims[i + k]);
        tile->addChild(part);
      }
      objects += 5;
    }
    // Text: the title on the title bar, captions on the tiles, labels on the band.
    auto labels = pageLabels();
    title->addChild(makeField(labels[0], 0, 0));
    for (int t = 0; t < 39; ++t) {
      // The band was added to the content layer first and is child 0, so tile t is child 1 + t.
      // The cast holds because each of these children was created as a Sprite.
      auto tile = content->getChildAt(1 + t);
      const Primitive& tp = prims[4 + 5 * t];
      std::static_pointer_cast<Sprite>(tile)->addChild(makeField(labels[1 + t], tp.x, tp.y));
    }
    for (size_t i = 40; i < labels.size(); ++i) band->addChild(makeField(labels[i], 0, kStripTop));
    texts = static_cast<int>(labels.size());
  }
  // This initializer runs before the constructor body although it stands below it, so the count
  // set there is kept.
  int texts = 0;
};

// The same texts laid out once with Pango, as a hand-written renderer would keep them.
struct StraightTexts {
  std::vector<Label> labels = pageLabels();
  // Runs parallel to labels: layouts[i] belongs to labels[i]. Each entry is a reference owned by
  // this struct and released in the destructor.
  std::vector<PangoLayout*> layouts;
  StraightTexts() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    for (const Label& l : labels) {
      PangoLayout* layout = pango_layout_new(context);
      std::string utf8 = orvo::platform::value::toUtf8(l.text);
      pango_layout_set_text(layout, utf8.c_str(), -1);
      PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC");
      // An absolute size is in device units rather than points, so a size of 16 means 16 pixels
      // whatever the font map's resolution.
      pango_font_description_set_absolute_size(font, l.size * PANGO_SCALE);
      pango_layout_set_font_description(layout, font);
      pango_font_description_free(font);
      pango_layout_set_width(layout, static_cast<int>(l.w * PANGO_SCALE));
      layouts.push_back(layout);
    }
    // Each layout holds its own reference to the context, so ours can go. The default font map
    // belongs to Pango and must not be released here.
    g_object_unref(context);
  }
  ~StraightTexts() {
    for (PangoLayout* layout : layouts) g_object_unref(layout);
  }
  // A copy would hold the same layout pointers, and both destructors would release them.
  StraightTexts(const StraightTexts&) = delete;
  StraightTexts& operator=(const StraightTexts&) = delete;
};

void cairoPath(cairo_t* cr, const Primitive& p) {
  if (p.circle) {
    // The unit circle is scaled to the box only while the path is built. Restoring does not drop
    // the path but does reset the scale, so the border keeps its width; under the scale of 30 used
    // for a 60-pixel icon, a 2-pixel pen would become 60 pixels wide.
    cairo_save(cr);
    cairo_translate(cr, p.x + p.w / 2, p.y + p.h / 2);
    cairo_scale(cr, p.w / 2, p.h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
    cairo_restore(cr);
    return;
  }
  const double x = p.x, y = p.y, w = p.w, h = p.h, pi = 3.14159265358979;
  // Starts without a current point, so no stray line leads into the first arc. The arcs go
  // clockwise from the top right, hence the radii order 1, 3, 2, 0, and Cairo joins them with the
  // straight edges. A zero radius leaves a square corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - p.radii[1], y + p.radii[1], p.radii[1], -pi / 2, 0);
  cairo_arc(cr, x + w - p.radii[3], y + h - p.radii[3], p.radii[3], 0, pi / 2);
  cairo_arc(cr, x + p.radii[2], y + h - p.radii[2], p.radii[2], pi / 2, pi);
  cairo_arc(cr, x + p.radii[0], y + p.radii[0], p.radii[0], pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// Splits 0xRRGGBB into fractions of 1: 0x17B3ED gives 23, 179 and 237, or about 0.09, 0.70 and
// 0.93.
void rgb(cairo_pattern_t* pat, double at, uint32_t c) {
  cairo_pattern_add_color_stop_rgb(pat, at, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                   (c & 255) / 255.0);
}

// The same primitives, drawn by hand: what an application without a display tree would do.
void drawStraight(cairo_surface_t* surface, const std::vector<Primitive>& prims,
                  const StraightTexts& texts, double top, double height) {
  cairo_t* cr = cairo_create(surface);
  cairo_rectangle(cr, 0, top, kWidth, height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const Primitive& p : prims) {
    // Skips shapes wholly above or below the band. For the strip from 500 to 700, the tile row at
    // 380 ends at 464 and is skipped, while the one at 470 ends at 554 and is drawn, cut by the
    // clip.
    if (p.y + p.h < top || p.y > top + height) continue;
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, p.y, 0, p.y + p.h);
    rgb(pat, 0, p.from);
    rgb(pat, 1, p.to);
    cairo_set_source(cr, pat);
    cairoPath(cr, p);
    // Keeps the path for the border, which the stroke below then uses up, so the next shape starts
    // with an empty path. The pattern can be released at once because the context holds its own
    // reference.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
    cairo_set_source_rgb(cr, ((p.border >> 16) & 255) / 255.0, ((p.border >> 8) & 255) / 255.0,
                         (p.border & 255) / 255.0);
    cairo_set_line_width(cr, p.borderWidth);
    cairo_stroke(cr);
  }
  for (size_t i = 0; i < texts.labels.size(); ++i) {
    const Label& l = texts.labels[i];
    if (l.y + l.h < top || l.y > top + height) continue;
    cairo_set_source_rgb(cr, ((l.color >> 16) & 255) / 255.0, ((l.color >> 8) & 255) / 255.0,
                         (l.color & 255) / 255.0);
    cairo_move_to(cr, l.x, l.y);
    pango_cairo_show_layout(cr, texts.layouts[i]);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

void BM_FullRedraw_DisplayTree(benchmark::State& state) {
  Page page;
  Surface surface(kWidth, kHeight);
  Renderer renderer;
  for (auto _ : state) {
    // Nothing in the tree changes between iterations, so the whole stage has to be marked for
    // drawing each time.
    renderer.invalidateAll();
    benchmark::DoNotOptimize(renderer.render(*page.stage, surface).size());
  }
  state.counters["objects"] = page.objects;
  state.counters["text_fields"] = page.texts;
}

void BM_FullRedraw_StraightCairo(benchmark::State& state) {
  auto prims = pagePrimitives();
  StraightTexts texts;
  Surface surface(kWidth, kHeight);
  for (auto _ : state) drawStraight(surface.cairoSurface().get(), prims, texts, 0, kHeight);
}

void BM_DirtyStrip_DisplayTree(benchmark::State& state) {
  Page page;
  Surface surface(kWidth, kHeight);
  Renderer renderer;
  // The first frame is drawn before timing starts, so the loop measures updates to a finished
  // picture.
  renderer.render(*page.stage, surface);
  bool flip = false;
  // Must be 64 bits wide: at 720 x 200 = 144,000 pixels a frame, a 32-bit sum would overflow after
  // about 14,900 iterations.
  int64_t pixels = 0;
  for (auto _ : state) {
    flip = !flip;
    page.band->setAlpha(flip ? 0.9 : 1);  // everything on the band is drawn again
    for (const PixelRect& r : renderer.render(*page.stage, surface))
      pixels += int64_t(r.width) * r.height;
  }
  state.counters["dirty_px_per_frame"] =
      benchmark::Counter(double(pixels) / std::max<int64_t>(1, state.iterations()));
}

void BM_DirtyStrip_StraightCairo(benchmark::State& state) {
  auto prims = pagePrimitives();
  StraightTexts texts;
  Surface surface(kWidth, kHeight);
  for (auto _ : state)
    drawStraight(surface.cairoSurface().get(), prims, texts, kStripTop, kStripHeight);
}

// The reporter looks results up by these exact names. Adding arguments or real-time mode would
// append a suffix to the name, and the summary would no longer find the case.
BENCHMARK(BM_FullRedraw_DisplayTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw_StraightCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirtyStrip_DisplayTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirtyStrip_StraightCairo)->Unit(benchmark::kMillisecond);

// Collects the runs and prints every display-tree case as ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  // Keeps plain, error-free runs and leaves out aggregates such as means. With repetitions, the
  // last run of a name replaces the earlier ones.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        ms_[r.benchmark_name()] = r.GetAdjustedRealTime() * factor(r.time_unit);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    print("BM_FullRedraw", "full redraw 720 x 1280");
    print("BM_DirtyStrip", "dirty strip 720 x 200");
  }

 private:
  // Gives the multiplier from a run's own unit to milliseconds: 2,500,000 ns x 1e-6 = 2.5 ms.
  static double factor(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond:
        return 1e-6;
      case benchmark::kMicrosecond:
        return 1e-3;
      case benchmark::kMillisecond:
        return 1;
      case benchmark::kSecond:
        return 1e3;
    }
    return 1;
  }
  void print(const std::string& prefix, const char* what) {
    auto tree = ms_.find(prefix + "_DisplayTree"), raw = ms_.find(prefix + "_StraightCairo");
    // A case that was filtered out or failed prints no line. If only the Cairo side is missing or
    // zero, the budget share is still printed without the ratio. A tree time of 8.35 ms against 4
    // ms gives 0.500 of the budget and 2.09 x.
    if (tree == ms_.end()) return;
    std::printf("%-24s %.3f ms = %.3f of the %.1f ms frame budget", what, tree->second,
                tree->second / kFrameBudgetMs, kFrameBudgetMs);
    if (raw != ms_.end() && raw->second > 0)
      std::printf(", %.2f x the same primitives straight on Cairo (%.3f ms)",
                  tree->second / raw->second, raw->second);
    std::printf("\n");
  }
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows from argv, so whatever is left is a mistake
  // and stops the program before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
