#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::platform::text {

// Horizontal placement of the lines of one paragraph inside the text area.
enum class TextFormatAlign { Left, Center, Right, Justify };

// "left", "center", "right", "justify" (any case); nullopt for anything else.
std::optional<TextFormatAlign> alignFromName(std::u16string_view name);
std::u16string_view alignName(TextFormatAlign align);

// A character format. Every property is optional: an unset property means "not given" in a
// format that is applied (the character keeps what it has) and "mixed" in a format read back
// from a range (the characters disagree). A format read back from one character has every
// property set. Sizes, margins, indent and leading are in the field's pixels; colours are
// 0xRRGGBB. align, leading, leftMargin, rightMargin and indent belong to whole paragraphs.
struct TextFormat {
  std::optional<std::u16string> font;
  std::optional<double> size;
  std::optional<uint32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  // A link target; "" is no link. "event:xyz" links are reported to the program as "xyz".
  std::optional<std::u16string> url;
  std::optional<std::u16string> target;
  std::optional<TextFormatAlign> align;
  std::optional<double> leading;
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  std::optional<double> indent;

  bool operator==(const TextFormat&) const = default;

  // The built-in format of a new field, every property set: "Noto Sans CJK SC", 12 px, black,
  // left aligned, no style, no link, no spacing.
  static TextFormat defaults();

  // Sets every property that `over` sets.
  void apply(const TextFormat& over);
  // Keeps only the properties on which this format and `other` agree.
  void intersect(const TextFormat& other);
  // True when `over` sets some paragraph property.
  static bool hasParagraphProperties(const TextFormat& over);
  // The format with its paragraph properties only.
  TextFormat paragraphPart() const;
};

}  // namespace orvo::platform::text
