#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 helpers for text indices. A valid surrogate pair is one character of two units; a
// lone surrogate is a character of one unit.
namespace orvo::platform::text::detail {

inline bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Units of the character starting at `i` (1 or 2); `i` < text.size().
size_t unitsAt(std::u16string_view text, size_t i);
// The code point starting at `i`; a lone surrogate answers its own unit.
char32_t codePointAt(std::u16string_view text, size_t i);
std::u32string codePoints(std::u16string_view text);
// `i` clamped to [0, size] and moved back off the second unit of a surrogate pair.
size_t snapToCharacter(std::u16string_view text, size_t i);
// Is `c` a line break (LF, CR, LINE SEPARATOR, PARAGRAPH SEPARATOR)?
bool isLineBreak(char16_t c);

}  // namespace orvo::platform::text::detail
