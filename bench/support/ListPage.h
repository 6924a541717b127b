#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessStage.h"

namespace orvo::framework::component {
class Page;
class VGroup;
}  // namespace orvo::framework::component

namespace orvo::framework::system {
class OrvoSystem;
}

namespace orvo::platform::display {
class Surface;
}

namespace orvo::bench {

// What the drawing benchmarks draw, designed for a 720-pixel-wide screen and scaled by
// width / 720: a title bar (80 high: a band with a centred caption) over a list of rows
// (110 high: a band in alternating colours, a rounded icon, a title, a subtitle, a time and a
// rounded count badge with its number). On a 720 x 1280 screen 11 rows show.
struct ListDesign {
  static constexpr double kBarHeight = 80;
  static constexpr double kRowHeight = 110;
  static constexpr uint32_t kBarColor = 0x17B3ED;
  static constexpr uint32_t kIconColor = 0x17B3ED;
  static constexpr uint32_t kBadgeColor = 0xFF4444;
  static uint32_t rowColor(int row) { return row % 2 ? 0xFFFFFF : 0xF6F6F6; }

  // One text: where its box lies in its row (or the bar), its size and colour.
  struct Text {
    double x, y, width, height, size;
    uint32_t color;
  };
  static constexpr Text kCaption{260, 16, 200, 48, 31, 0xFFFFFF};
  static constexpr Text kTitle{120, 14, 420, 44, 27, 0x000000};
  static constexpr Text kSubtitle{120, 62, 420, 34, 20, 0x909090};
  static constexpr Text kTime{580, 14, 120, 34, 20, 0x606060};
  static constexpr Text kBadgeText{630, 62, 50, 34, 20, 0xFFFFFF};
  struct Box {
    double x, y, width, height, radius;
  };
  static constexpr Box kIcon{20, 15, 80, 80, 12};
  static constexpr Box kBadge{630, 62, 50, 34, 12};

  static std::u16string caption() { return u"课堂"; }
  static std::u16string title(int row);
  static std::u16string subtitle(int row);
  static std::u16string time(int row);
  static std::u16string badge(int row);
};

// The design built of framework components on a headless stage, the way the app shows a
// screen: the root system component, its page stacks and a Page opened in a stack, whose
// title bar is a band holding a Label and whose middle part is a VGroup of the rows that
// scrolls by touch. Each row is a UIComponent holding UIComponents (icon, badge) and Labels.
class ListPage {
 public:
  ListPage(int width, int height, int rows);
  ~ListPage();
  ListPage(const ListPage&) = delete;
  ListPage& operator=(const ListPage&) = delete;

  platform::headless::HeadlessStage& stage() { return stage_; }
  framework::component::VGroup& list() { return *list_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int rows() const { return rows_; }
  double scale() const { return width_ / 720.0; }

  // Where the framework puts the top left of each text's first line, relative to its box,
  // measured on the page (a hand-written drawing uses the same offsets).
  // Centred texts (the caption, the badge's number) are centred across `lineWidth`.
  struct TextOffset {
    double x, y, lineWidth;
  };
  struct TextOffsets {
    TextOffset caption, title, subtitle, time, badge;
  };
  const TextOffsets& textOffsets() const { return offsets_; }

 private:
  int width_, height_, rows_;
  platform::headless::HeadlessStage stage_;
  std::shared_ptr<framework::system::OrvoSystem> root_;
  std::shared_ptr<framework::component::Page> page_;
  std::shared_ptr<framework::component::VGroup> list_;
  TextOffsets offsets_{};
};

// The same picture drawn straight with Cairo and Pango, as a hand-written list would draw
// it: the texts of every row laid out once, and at each scroll position the background, the
// bar and only the rows that show.
class HandDrawnList {
 public:
  explicit HandDrawnList(const ListPage& page);
  ~HandDrawnList();
  HandDrawnList(const HandDrawnList&) = delete;
  HandDrawnList& operator=(const HandDrawnList&) = delete;

  // The whole picture at a vertical scroll position of the list (content pixels).
  void draw(platform::display::Surface& target, double scrollPosition) const;

 private:
  PangoLayout* layout(const std::u16string& text, const ListDesign::Text& style);
  void drawRow(cairo_t* cr, int row) const;

  int width_, height_, rows_;
  double scale_;
  ListPage::TextOffsets offsets_;
  PangoContext* context_ = nullptr;
  PangoLayout* caption_ = nullptr;
  struct RowLayouts {
    PangoLayout *title, *subtitle, *time, *badge;
  };
  std::vector<RowLayouts> layouts_;
};

// The share of pixels (0..1) in which two pictures of the same size differ by more than a
// few levels in some channel.
double differingPixels(const platform::display::Surface& a, const platform::display::Surface& b);

}  // namespace orvo::bench
