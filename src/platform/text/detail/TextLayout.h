#pragma once

#include <pango/pango.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"
#include "platform/text/detail/PangoHandles.h"
#include "platform/text/detail/Utf16ByteMap.h"

namespace orvo::platform::text::detail {

// What a layout needs besides the text itself.
struct LayoutSettings {
  // Width of the text area in pixels: lines wrap at it when wordWrap is on, and paragraphs
  // are aligned inside it either way.
  double areaWidth = 0;
  bool wordWrap = false;
  // Non-zero: every character is shown as this one (password fields).
  char32_t mask = 0;
};

// One visual line. Units are UTF-16 indices of the field's text; coordinates are pixels in
// the text area (x from its left edge, y from the top of the first line, no scrolling).
struct LineBox {
  int32_t begin = 0;  // first unit on the line
  int32_t end = 0;    // first unit of the next line (the line's break included), or length
  double origin = 0;  // x where the line's own coordinates start (drawing, hit tests)
  double left = 0;    // x of the line's logical box
  double width = 0;
  double top = 0;
  double height = 0;
  double ascent = 0;  // baseline = top + ascent
};

// The Pango layout of one field's text and every geometric question about it. Alignment and
// leading are applied here per paragraph (Pango lays out flush left with no spacing), so each
// paragraph keeps its own; margins, indent and justification come from the first paragraph.
class TextLayout {
 public:
  TextLayout();

  void build(const StyledText& text, const TextFormat& defaultFormat,
             const LayoutSettings& settings);

  const std::vector<LineBox>& lines() const { return lines_; }
  int32_t length() const { return map_.unitCount(); }
  double textWidth() const { return textWidth_; }
  double textHeight() const { return textHeight_; }

  // The line holding the character at `index` (0 <= index < length), else -1.
  int32_t lineOfChar(int32_t index) const;
  // The line a caret at `index` (0..length) shows on; a wrap point belongs to the next line.
  int32_t lineOfCaret(int32_t index) const;
  // The line at text-area height y, clamped to the first and last line.
  int32_t lineAtY(double y) const;
  // Whether y lies on some line (not above the first or below the last).
  bool onLines(double y) const;

  double caretX(int32_t index) const;
  // The caret position on `line` nearest to text-area x.
  int32_t indexAtX(int32_t line, double x) const;
  // The character under text-area x on `line`, or -1.
  int32_t charAtX(int32_t line, double x) const;
  // The x extent of character `index` (its whole character when inside a surrogate pair).
  std::optional<std::pair<double, double>> charSpan(int32_t index) const;
  // x ranges covered by the characters [begin, end) on `line`.
  std::vector<std::pair<double, double>> spans(int32_t line, int32_t begin, int32_t end) const;

  // Caret stops: character-cluster boundaries (a surrogate pair or a base with its marks is
  // never split). Clamped to 0 and length.
  int32_t nextCursor(int32_t index) const;
  int32_t previousCursor(int32_t index) const;
  bool isCursor(int32_t index) const;

  PangoLayout* pango() const { return layout_.get(); }
  PangoLayoutLine* pangoLine(int32_t line) const;
  const Utf16ByteMap& map() const { return map_; }

 private:
  LayoutHandle layout_;
  Utf16ByteMap map_;
  std::vector<LineBox> lines_;
  std::vector<PangoLayoutLine*> plines_;  // owned by layout_, valid until the next build
  std::vector<bool> cursor_;              // per unit 0..length
  double textWidth_ = 0;
  double textHeight_ = 0;
};

}  // namespace orvo::platform::text::detail
