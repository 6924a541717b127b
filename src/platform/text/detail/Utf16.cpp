/*
 * Steps through UTF-16 text by character. unitsAt decides what counts as a pair, and codePointAt
 * and codePoints both build on it, so their widths and values agree.
 */
#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text::detail {

size_t unitsAt(std::u16string_view text, size_t i) {
  if (i + 1 < text.size() && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1])) return 2;
  return 1;
}

char32_t codePointAt(std::u16string_view text, size_t i) {
  if (unitsAt(text, i) == 2) {
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) +
           (static_cast<char32_t>(text[i + 1]) - 0xDC00);
  }
  return text[i];
}

std::u32string codePoints(std::u16string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size(); i += unitsAt(text, i)) out.push_back(codePointAt(text, i));
  return out;
}

size_t snapToCharacter(std::u16string_view text, size_t i) {
  if (i >= text.size()) return text.size();
  // Moves back only when both halves are present, so a lone low surrogate remains a valid
  // position.
  if (i > 0 && isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) return i - 1;
  return i;
}

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

}  // namespace orvo::platform::text::detail
