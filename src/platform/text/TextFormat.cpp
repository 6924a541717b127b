/*
 * Merges, compares and splits partly filled text formats property by property, and maps alignment
 * names to and from the enum. An unset optional carries no value, and the two helper templates
 * apply that rule for apply and intersect. Those methods and defaults name every property by hand,
 * so a new property must be added to all three.
 */
#include "platform/text/TextFormat.h"

#include <array>

namespace orvo::platform::text {

namespace {

// Indexed by the numeric value of TextFormatAlign, so the order must stay that of the enum: entry
// 2, "right", is Right.
constexpr std::array<std::u16string_view, 4> kAlignNames = {u"left", u"center", u"right",
                                                            u"justify"};

// Folds only A to Z; other characters must match exactly.
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// Size 12 stays 12 under an unset size and becomes 14 under 14. An empty string or false is a set
// value and does overwrite.
template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}

// Disagreement is final: 12 against 14 unsets the property, and a later 12 cannot bring it back.
template <class T>
void keepIfEqual(std::optional<T>& mine, const std::optional<T>& theirs) {
  if (mine != theirs) mine.reset();
}

}  // namespace

std::optional<TextFormatAlign> alignFromName(std::u16string_view name) {
  for (size_t i = 0; i < kAlignNames.size(); ++i) {
    if (equalsIgnoringAsciiCase(name, kAlignNames[i])) return static_cast<TextFormatAlign>(i);
  }
  return std::nullopt;
}

std::u16string_view alignName(TextFormatAlign align) {
  return kAlignNames[static_cast<size_t>(align)];
}

TextFormat TextFormat::defaults() {
  TextFormat f;
  f.font = u"Noto Sans CJK SC";
  f.size = 12;
  f.color = 0x000000;
  f.bold = false;
  f.italic = false;
  f.underline = false;
  f.url = u"";
  f.target = u"";
  f.align = TextFormatAlign::Left;
  f.leading = 0;
  f.leftMargin = 0;
  f.rightMargin = 0;
  f.indent = 0;
  return f;
}

void TextFormat::apply(const TextFormat& over) {
  take(font, over.font);
  take(size, over.size);
  take(color, over.color);
  take(bold, over.bold);
  take(italic, over.italic);
  take(underline, over.underline);
  take(url, over.url);
  take(target, over.target);
  take(align, over.align);
  take(leading, over.leading);
  take(leftMargin, over.leftMargin);
  take(rightMargin, over.rightMargin);
  take(indent, over.indent);
}

void TextFormat::intersect(const TextFormat& other) {
  keepIfEqual(font, other.font);
  keepIfEqual(size, other.size);
  keepIfEqual(color, other.color);
  keepIfEqual(bold, other.bold);
  keepIfEqual(italic, other.italic);
  keepIfEqual(underline, other.underline);
  keepIfEqual(url, other.url);
  keepIfEqual(target, other.target);
  keepIfEqual(align, other.align);
  keepIfEqual(leading, other.leading);
  keepIfEqual(leftMargin, other.leftMargin);
  keepIfEqual(rightMargin, other.rightMargin);
  keepIfEqual(indent, other.indent);
}

// Tests presence, not value: a leading of 0 or an align of Left counts.
bool TextFormat::hasParagraphProperties(const TextFormat& over) {
  return over.align || over.leading || over.leftMargin || over.rightMargin || over.indent;
}

TextFormat TextFormat::paragraphPart() const {
  TextFormat p;
  p.align = align;
  p.leading = leading;
  p.leftMargin = leftMargin;
  p.rightMargin = rightMargin;
  p.indent = indent;
  return p;
}

}  // namespace orvo::platform::text
