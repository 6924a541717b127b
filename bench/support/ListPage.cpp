/*
 * Builds one scrolling list in two ways, from framework components on a headless stage and with
 * direct Cairo and Pango calls, and measures how far two pictures differ. Both take texts, colours
 * and geometry from ListDesign, scaled by the page width. The component page comes first: its
 * constructor lays everything out and measures where the labels put their text. The hand-drawn
 * list copies those offsets and sizes, so it does not need the page afterwards.
 */
#include "support/ListPage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/component/DragManager.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Applications.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "framework/tools/UidFactory.h"
#include "platform/display/Surface.h"
#include "platform/display/detail/CairoSurface.h"
#include "platform/text/TextField.h"
#include "platform/value/Utf.h"

namespace orvo::bench {

using framework::component::Label;
using framework::component::UIComponent;
using framework::system::Theme;
using platform::value::Value;

namespace {

constexpr char16_t kFont[] = u"Noto Sans CJK SC";

// Holds for 0 to 9 only, since 10 would give the character after '9'; the callers keep to that
// range with a remainder.
std::u16string digit(int n) { return std::u16string(1, char16_t(u'0' + n)); }

// Both renderings take their font size from here, so they round alike: size 27 at scale 1.5 is
// 40.5 and becomes 41.
int fontSize(const ListDesign::Text& t, double scale) {
  return static_cast<int>(std::lround(t.size * scale));
}

// Expects lengths that are already scaled, unlike label, which scales the design's numbers itself.
std::shared_ptr<UIComponent> box(double x, double y, double w, double h, uint32_t color,
                                 double radius) {
  auto c = std::make_shared<UIComponent>();
  c->moveTo(x, y);
  c->setBackground(true);
  c->setBorder(false);
  c->setBackgroundColor(color);
  c->setCornerRadius(Value(radius));
  c->sizeChange(w, h);
  c->refresh();
  return c;
}

std::shared_ptr<Label> label(const std::u16string& text, const ListDesign::Text& t, double s,
                             bool centred) {
  auto l = std::make_shared<Label>();
  l->setFontFamily(kFont);
  l->setFontSize(fontSize(t, s));
  l->setFontColor(t.color);
  if (centred) l->setHorizontalAlign(u"center");
  l->moveTo(t.x * s, t.y * s);
  l->sizeChange(t.width * s, t.height * s);
  l->setValue(Value(text));
  l->refresh();
  return l;
}

// The order of the children (icon, title, subtitle, time, badge) is a contract: the ListPage
// constructor finds the labels to measure by these indices. The row number picks only the colour
// and the texts, not a position.
std::shared_ptr<UIComponent> row(int i, double width, double s) {
  auto r = box(0, 0, width, ListDesign::kRowHeight * s, ListDesign::rowColor(i), 0);
  const auto& icon = ListDesign::kIcon;
  r->addChild(box(icon.x * s, icon.y * s, icon.width * s, icon.height * s, ListDesign::kIconColor,
                  icon.radius * s));
  r->addChild(label(ListDesign::title(i), ListDesign::kTitle, s, false));
  r->addChild(label(ListDesign::subtitle(i), ListDesign::kSubtitle, s, false));
  r->addChild(label(ListDesign::time(i), ListDesign::kTime, s, false));
  const auto& b = ListDesign::kBadge;
  auto badge =
      box(b.x * s, b.y * s, b.width * s, b.height * s, ListDesign::kBadgeColor, b.radius * s);
  // The design gives the number's place relative to the row, but here its parent is the badge,
  // which already stands there. Without the zeros the offset would count twice.
  ListDesign::Text inBadge = ListDesign::kBadgeText;
  inBadge.x = inBadge.y = 0;
  badge->addChild(label(ListDesign::badge(i), inBadge, s, true));
  r->addChild(badge);
  return r;
}

// Where the label's first line starts, relative to the label, and the width it is aligned in.
ListPage::TextOffset offsetOf(const UIComponent& component) {
  // A child index that no longer leads to a Label stops the program here instead of yielding wrong
  // offsets.
  auto l = dynamic_cast<const Label*>(&component);
  if (!l) std::abort();
  const auto& field = *l->textField();
  const auto& model = field.model();
  // Both points are taken in global coordinates, so the label's own place on the stage cancels out
  // in the subtraction.
  const platform::display::Point origin =
      field.localToGlobal({model.textOriginX(), model.textOriginY()});
  const platform::display::Point base = l->localToGlobal({0, 0});
  return {origin.x - base.x, origin.y - base.y,
          model.width() - 2 * platform::text::TextFieldModel::kGutter};
}

// The child at the index must be a UIComponent, as the cast result is dereferenced unchecked. The
// temporary pointer ends with the call, so the reference lasts only while the parent holds the
// child.
const UIComponent& childAt(const UIComponent& parent, int index) {
  return *std::dynamic_pointer_cast<UIComponent>(parent.getChildAt(index));
}

}  // namespace

// Titles repeat every ten rows; row numbers must not be negative, or the remainder would fall
// outside the digits.
std::u16string ListDesign::title(int row) { return u"周六上午A班 第" + digit(row % 10) + u"课"; }

std::u16string ListDesign::subtitle(int row) {
  return u"钢琴基础 · 王老师 · 教室" + digit(1 + row % 9);
}

// The remainder is the tens digit of the minutes, so rows run from 09:00 to 09:50 and then start
// over.
std::u16string ListDesign::time(int row) { return u"09:" + digit(row % 6) + u"0"; }

std::u16string ListDesign::badge(int row) { return digit(1 + row % 9); }

// Needs at least one row, because the text offsets are measured on the first one.
ListPage::ListPage(int width, int height, int rows)
    : width_(width), height_(height), rows_(rows), stage_(width, height) {
  // The theme, the drag manager and the id factory are shared by the whole process. They go back
  // to their starting state here, so a page does not depend on one built earlier.
  Theme::reset();
  framework::component::DragManager::reset();
  framework::tools::UidFactory::globa = framework::tools::UidFactory{};
  root_ = std::make_shared<framework::system::OrvoSystem>();
  root_->sizeChange(width, height);
  root_->refresh();
  Theme::applyStyle(u"metro", width, 96);
  stage_.stage().addChild(root_);
  auto layer = std::make_shared<framework::system::Applications>();
  layer->setWidth(width);
  layer->setHeight(height);
  layer->refresh();
  root_->addChild(layer);

  const double s = scale();
  auto bar = box(0, 0, width, ListDesign::kBarHeight * s, ListDesign::kBarColor, 0);
  bar->addChild(label(ListDesign::caption(), ListDesign::kCaption, s, true));
  list_ = std::make_shared<framework::component::VGroup>();
  list_->setVerticalScrollEnabled(true);
  list_->setGap(0);
  for (int i = 0; i < rows; ++i) list_->addChild(row(i, width, s));
  page_ = std::make_shared<framework::component::Page>();
  page_->setPageTop(Value(std::static_pointer_cast<UIComponent>(bar)));
  page_->setPageMiddle(Value(std::static_pointer_cast<UIComponent>(list_)));
  framework::system::Application::open(page_);
  // The stage advances and renders before anything is measured, so the offsets describe the page
  // as it is shown.
  stage_.advance(1000);
  stage_.render();

  // The first row stands for all rows, since they differ only in colour and text. Indices 1 to 4
  // follow the order in row(); the badge's number is one level deeper, as the only child of the
  // badge.
  const UIComponent& first = childAt(*list_, 0);
  offsets_.caption = offsetOf(childAt(*bar, 0));
  offsets_.title = offsetOf(childAt(first, 1));
  offsets_.subtitle = offsetOf(childAt(first, 2));
  offsets_.time = offsetOf(childAt(first, 3));
  offsets_.badge = offsetOf(childAt(childAt(first, 4), 0));
}

// Pages close before the root is torn down and taken off the stage, and the shared state is reset
// last. The stage is declared before the component pointers, so it is destroyed after them.
ListPage::~ListPage() {
  framework::system::Application::closeAll();
  root_->destory();
  stage_.stage().removeChild(root_.get());
  framework::component::DragManager::reset();
  Theme::reset();
}

// The context gets its language and font options before the first layout is made from it. Changing
// them later would require telling each layout that its context has changed.
HandDrawnList::HandDrawnList(const ListPage& page)
    : width_(page.width()),
      height_(page.height()),
      rows_(page.rows()),
      scale_(page.scale()),
      offsets_(page.textOffsets()) {
  // The font settings a careful hand-written renderer picks for crisp, scale-free text.
  PangoFontMap* map = pango_cairo_font_map_get_default();
  context_ = pango_font_map_create_context(map);
  pango_context_set_language(context_, pango_language_from_string("zh-cn"));
  // Unrounded positions together with unhinted metrics leave glyph advances fractional, so text
  // widths are not snapped to whole pixels.
  pango_context_set_round_glyph_positions(context_, FALSE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  // Pango has taken its own copy of the options, so they can be released here.
  cairo_font_options_destroy(options);

  caption_ = layout(ListDesign::caption(), ListDesign::kCaption);
  // Centring needs a width to centre in. Pango counts in units of 1/1024 pixel, so a line of 100
  // pixels is set as 102400. The left-aligned texts get no width and therefore never wrap.
  pango_layout_set_width(caption_, static_cast<int>(offsets_.caption.lineWidth * PANGO_SCALE));
  pango_layout_set_alignment(caption_, PANGO_ALIGN_CENTER);
  layouts_.reserve(rows_);
  for (int i = 0; i < rows_; ++i) {
    RowLayouts r{layout(ListDesign::title(i), ListDesign::kTitle),
                 layout(ListDesign::subtitle(i), ListDesign::kSubtitle),
                 layout(ListDesign::time(i), ListDesign::kTime),
                 layout(ListDesign::badge(i), ListDesign::kBadgeText)};
    pango_layout_set_width(r.badge, static_cast<int>(offsets_.badge.lineWidth * PANGO_SCALE));
    pango_layout_set_alignment(r.badge, PANGO_ALIGN_CENTER);
    layouts_.push_back(r);
  }
}

// Each layout and the context is one reference owned by this object. Copying is deleted in the
// class, so none is released twice.
HandDrawnList::~HandDrawnList() {
  for (const RowLayouts& r : layouts_)
    for (PangoLayout* l : {r.title, r.subtitle, r.time, r.badge}) g_object_unref(l);
  g_object_unref(caption_);
  g_object_unref(context_);
}

// Hands the caller a new reference, which the destructor later releases. Pango copies both the
// text and the font description, so the local string and description may go away here.
PangoLayout* HandDrawnList::layout(const std::u16string& text, const ListDesign::Text& style) {
  PangoLayout* l = pango_layout_new(context_);
  const std::string utf8 = platform::value::toUtf8(text);
  pango_layout_set_text(l, utf8.c_str(), -1);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC");
  // An absolute size is in device units rather than points, so no screen resolution enters into
  // it: 27 pixels are passed as 27648.
  pango_font_description_set_absolute_size(font, fontSize(style, scale_) * PANGO_SCALE);
  pango_layout_set_font_description(l, font);
  pango_font_description_free(font);
  return l;
}

namespace {

// Reads the colour as 0xRRGGBB and ignores the top byte: 0xFF4444 becomes 1.0, 0.267, 0.267.
void setRgb(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

// A filled rounded box with the one-pixel outline of its own colour that the components draw.
void roundBox(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t color) {
  const double pi = 3.14159265358979323846;
  // A one-pixel line is centred on its path, so the path moves in by half a pixel. A box from 20
  // to 100 gets a path from 20.5 to 99.5, and the stroke ends exactly on 20 and 100.
  x += 0.5, y += 0.5, w -= 1, h -= 1;
  // A radius above half the shorter side would make the corner arcs overlap.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  // The arcs go clockwise from the top right corner, and Cairo joins each to the one before with a
  // straight line, which forms the sides.
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
  setRgb(cr, color);
  // Keeps the path, which a plain fill would clear, for the stroke that follows.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void text(cairo_t* cr, PangoLayout* layout, double x, double y, const ListPage::TextOffset& at,
          uint32_t color) {
  setRgb(cr, color);
  // The box corner plus the measured offset is the top left of the layout, which is where Pango
  // starts drawing from the current point.
  cairo_move_to(cr, x + at.x, y + at.y);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

// Draws with the row's top left at the origin; draw() moves the origin there first. The measured
// offsets are already in page pixels, so only the design's numbers are multiplied by the scale.
void HandDrawnList::drawRow(cairo_t* cr, int i) const {
  const double s = scale_;
  setRgb(cr, ListDesign::rowColor(i));
  cairo_rectangle(cr, 0, 0, width_, ListDesign::kRowHeight * s);
  cairo_fill(cr);
  const auto& icon = ListDesign::kIcon;
  roundBox(cr, icon.x * s, icon.y * s, icon.width * s, icon.height * s, icon.radius * s,
           ListDesign::kIconColor);
  const RowLayouts& l = layouts_[i];
  const auto at = [s](const ListDesign::Text& t) { return std::pair{t.x * s, t.y * s}; };
  auto [tx, ty] = at(ListDesign::kTitle);
  text(cr, l.title, tx, ty, offsets_.title, ListDesign::kTitle.color);
  auto [sx, sy] = at(ListDesign::kSubtitle);
  text(cr, l.subtitle, sx, sy, offsets_.subtitle, ListDesign::kSubtitle.color);
  auto [mx, my] = at(ListDesign::kTime);
  text(cr, l.time, mx, my, offsets_.time, ListDesign::kTime.color);
  const auto& b = ListDesign::kBadge;
  roundBox(cr, b.x * s, b.y * s, b.width * s, b.height * s, b.radius * s, ListDesign::kBadgeColor);
  // Starts from the badge's corner because the offset was measured on a label lying at 0, 0 inside
  // the badge.
  text(cr, l.badge, b.x * s, b.y * s, offsets_.badge, ListDesign::kBadgeText.color);
}

void HandDrawnList::draw(platform::display::Surface& target, double scrollPosition) const {
  cairo_surface_t* surface = target.cairoSurface().get();
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const double s = scale_, bar = ListDesign::kBarHeight * s, rowHeight = ListDesign::kRowHeight * s;
  cairo_save(cr);
  // Limits the rows to the area below the bar, as the first one is usually partly scrolled under
  // it.
  cairo_rectangle(cr, 0, bar, width_, height_ - bar);
  cairo_clip(cr);
  // Only rows touching the visible area are drawn. At scale 1, height 1280 and scroll position
  // 150, first is 150 / 110, so 1, and last is 1350 / 110, so 12. Row 1 then starts at 80 + 110 -
  // 150 = 40, half hidden by the bar. The limits keep the indices within the layouts when the
  // position lies before the start or past the end.
  const int first = std::max(0, static_cast<int>(std::floor(scrollPosition / rowHeight)));
  const int last =
      std::min(rows_ - 1, static_cast<int>((scrollPosition + height_ - bar) / rowHeight));
  for (int i = first; i <= last; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 0, bar + i * rowHeight - scrollPosition);
    drawRow(cr, i);
    cairo_restore(cr);
  }
  // Lifts the clip, which would otherwise cut away the bar and its caption.
  cairo_restore(cr);
  setRgb(cr, ListDesign::kBarColor);
  cairo_rectangle(cr, 0, 0, width_, bar);
  cairo_fill(cr);
  const auto& c = ListDesign::kCaption;
  text(cr, caption_, c.x * s, c.y * s, offsets_.caption, c.color);
  cairo_destroy(cr);
  // Finishes pending drawing, so that code reading the surface's bytes directly sees the complete
  // picture.
  cairo_surface_flush(surface);
}

// Takes the size from the first picture alone, so the second must be at least as large, and the
// area must not be zero because the count is divided by it. A channel difference of 24 still
// passes and 25 counts.
double differingPixels(const platform::display::Surface& a, const platform::display::Surface& b) {
  int64_t differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    // Each picture uses its own stride, as rows may be padded differently.
    const uint8_t* pa = a.data() + y * a.stride();
    const uint8_t* pb = b.data() + y * b.stride();
    for (int x = 0; x < a.width(); ++x)
      for (int k = 0; k < 4; ++k)
        if (std::abs(pa[4 * x + k] - pb[4 * x + k]) > 24) {
          // One channel is enough; leaving the loop keeps a pixel from counting more than once.
          ++differing;
          break;
        }
  }
  return double(differing) / (double(a.width()) * a.height());
}

}  // namespace orvo::bench
