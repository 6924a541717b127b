/*
 * Builds the UTF-8 text for Pango together with a table holding one byte offset per UTF-16 unit
 * plus a final end offset. byteOf reads the table directly, and unitOf searches it, which works
 * because the offsets never decrease.
 */
#include "platform/text/detail/Utf16ByteMap.h"

#include <algorithm>

#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text::detail {

namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

Utf16ByteMap::Utf16ByteMap(std::u16string_view text, char32_t mask) {
  byteOf_.reserve(text.size() + 1);
  utf8_.reserve(text.size() * 3);
  size_t i = 0;
  while (i < text.size()) {
    size_t width = unitsAt(text, i);
    char32_t c = codePointAt(text, i);
    // Pango takes no lone surrogates and no NUL (its UTF-8 check stops there).
    if ((c >= 0xD800 && c <= 0xDFFF) || c == 0) c = 0xFFFD;
    int32_t start = static_cast<int32_t>(utf8_.size());
    // Both units of a pair get the same offset: "a" followed by U+1F600 gives the table 0, 1, 1,
    // 5.
    for (size_t k = 0; k < width; ++k) byteOf_.push_back(start);
    // The mask is written once per character, not per unit, so a pair shows as a single mask
    // character.
    appendUtf8(utf8_, mask ? mask : c);
    i += width;
  }
  // The end entry lets the position after the last character be mapped, and makes unitCount() the
  // table size less one.
  byteOf_.push_back(static_cast<int32_t>(utf8_.size()));
}

int32_t Utf16ByteMap::byteOf(int32_t unit) const {
  unit = std::clamp(unit, 0, unitCount());
  return byteOf_[static_cast<size_t>(unit)];
}

int32_t Utf16ByteMap::unitOf(int32_t byte) const {
  if (byte <= 0) return 0;
  if (byte >= static_cast<int32_t>(utf8_.size())) return unitCount();
  // The last unit whose character starts at or before `byte`, then back to its first unit.
  auto it = std::upper_bound(byteOf_.begin(), byteOf_.end(), byte);
  // The entry before `it` exists because the table starts at 0 and `byte` is positive here. With
  // the table 0, 1, 1, 5, byte 3 finds start 1, and lower_bound then picks unit 1 rather than unit
  // 2.
  int32_t start = *(it - 1);
  auto first = std::lower_bound(byteOf_.begin(), byteOf_.end(), start);
  return static_cast<int32_t>(first - byteOf_.begin());
}

}  // namespace orvo::platform::text::detail
