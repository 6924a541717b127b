#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/RestrictPattern.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFieldType.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextRect.h"

namespace orvo::platform::text {

namespace detail {
class TextLayout;
}

// The state and geometry of one text field: its styled text, default format, settings,
// selection and scroll position, laid out on demand. Everything here is what code does to a
// field; nothing here reports a change (user edits go through TextFieldEditor, which does).
//
// Indices count UTF-16 units (0..length()); a position inside a surrogate pair is moved back
// to the pair's start. Coordinates are the field's own pixels: the text area starts kGutter
// pixels inside the field's edge (plus the left margin), and the queries that take or answer
// points (hit tests, char boundaries, the caret) include the current scroll position, so that
// what they answer is where the text shows.
class TextFieldModel {
 public:
  static constexpr double kGutter = 2;
  // The character a password field shows for every character of its text.
  static constexpr char32_t kPasswordMask = U'*';

  TextFieldModel();
  ~TextFieldModel();
  TextFieldModel(const TextFieldModel&) = delete;
  TextFieldModel& operator=(const TextFieldModel&) = delete;

  // Content. setText gives the whole text the default format; setHtmlText reads markup
  // (HtmlTextReader) on top of the default format; htmlText writes it back (HtmlTextWriter).
  const std::u16string& text() const { return content_.text(); }
  void setText(std::u16string_view text);
  std::u16string htmlText() const;
  void setHtmlText(std::u16string_view html);
  int32_t length() const { return content_.length(); }
  const StyledText& styledText() const { return content_; }
  // Replaces [begin, end) by `text` in the default format, unchecked (restrict and maxChars
  // are the editor's business). The selection becomes a caret after the new text.
  void replaceRange(int32_t begin, int32_t end, std::u16string_view text);

  // Formats. The default format (every property set) is what setText and typing use; setting
  // it changes only the properties the given format sets and leaves the text as it is. In
  // getTextFormat and setTextFormat, -1 means from the first or to the last character; the
  // range is clamped. An empty range reads the character at begin (the default format when
  // there is none) and formats nothing. A size that is not a positive number and spacing that
  // is not finite are ignored; negative margins count as 0.
  TextFormat defaultTextFormat() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& format);
  TextFormat getTextFormat(int32_t begin = -1, int32_t end = -1) const;
  void setTextFormat(const TextFormat& format, int32_t begin = -1, int32_t end = -1);

  // Settings. Sizes are clamped at 0; maxChars 0 is no limit; a null restrict allows every
  // character, the empty one none.
  double width() const { return width_; }
  void setWidth(double width);
  double height() const { return height_; }
  void setHeight(double height);
  bool multiline() const { return multiline_; }
  void setMultiline(bool on) { multiline_ = on; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  TextFieldType type() const { return type_; }
  void setType(TextFieldType type) { type_ = type; }
  bool selectable() const { return selectable_; }
  void setSelectable(bool on) { selectable_ = on; }
  bool displayAsPassword() const { return password_; }
  void setDisplayAsPassword(bool on);
  const std::optional<std::u16string>& restrict() const { return restrict_; }
  void setRestrict(std::optional<std::u16string> pattern);
  const RestrictPattern* restrictPattern() const { return pattern_ ? &*pattern_ : nullptr; }
  int32_t maxChars() const { return maxChars_; }
  void setMaxChars(int32_t maxChars) { maxChars_ = maxChars < 0 ? 0 : maxChars; }

  // Selection: between the anchor and the caret, in either order.
  int32_t caretIndex() const { return caret_; }
  int32_t anchorIndex() const { return anchor_; }
  int32_t selectionBeginIndex() const { return caret_ < anchor_ ? caret_ : anchor_; }
  int32_t selectionEndIndex() const { return caret_ < anchor_ ? anchor_ : caret_; }
  // The anchor goes to `begin`, the caret to `end`.
  void setSelection(int32_t begin, int32_t end);

  // Scrolling: scrollV is the 1-based index of the top line shown, scrollH the pixels the
  // text is moved left. Both are clamped to their ranges when set and when read.
  int32_t scrollV() const;
  void setScrollV(int32_t line);
  int32_t maxScrollV() const;
  int32_t bottomScrollV() const;
  double scrollH() const;
  void setScrollH(double pixels);
  double maxScrollH() const;
  // Scrolls the least distance that shows the caret.
  void scrollToCaret();

  // Measures. textWidth and textHeight are the laid-out text without gutter and margins.
  double textWidth() const;
  double textHeight() const;
  int32_t numLines() const;
  int32_t getLineIndexOfChar(int32_t charIndex) const;
  int32_t getLineIndexAtPoint(double x, double y) const;
  int32_t getCharIndexAtPoint(double x, double y) const;
  std::optional<TextRect> getCharBoundaries(int32_t charIndex) const;
  // The caret position nearest to a point (where a tap puts the caret).
  int32_t caretIndexAtPoint(double x, double y) const;
  // The link (the url of its format) of the character at a point, when it has one.
  std::optional<std::u16string> linkAtPoint(double x, double y) const;
  TextRect caretBounds() const;

  // For the editor and the painter: the layout, current for the present state, and where its
  // origin lies in the field with scrolling applied; the text area's size.
  const detail::TextLayout& layout() const;
  double textOriginX() const;
  double textOriginY() const;
  double areaWidth() const;
  double areaHeight() const;

 private:
  void changed();
  void clampSelection();

  StyledText content_;
  TextFormat defaultFormat_;
  double width_ = 100;
  double height_ = 100;
  bool multiline_ = false;
  bool wordWrap_ = false;
  TextFieldType type_ = TextFieldType::Dynamic;
  bool selectable_ = true;
  bool password_ = false;
  std::optional<std::u16string> restrict_;
  std::optional<RestrictPattern> pattern_;
  int32_t maxChars_ = 0;
  int32_t anchor_ = 0;
  int32_t caret_ = 0;
  int32_t scrollV_ = 1;
  double scrollH_ = 0;
  mutable std::unique_ptr<detail::TextLayout> layout_;
  mutable bool layoutDirty_ = true;
};

}  // namespace orvo::platform::text
