#include "platform/amf3/WireText.h"

#include <bit>
#include <cstring>

namespace orvo::platform::amf3 {

namespace {

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Reads the 3-byte form of a UTF-16 unit at p (n bytes available); 0 when p holds none.
uint32_t threeByteUnit(const uint8_t* p, size_t n) {
  if (n < 3 || (p[0] & 0xF0) != 0xE0 || !isContinuation(p[1]) || !isContinuation(p[2])) return 0;
  return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
}

// Whether the four units at s are all ASCII.
bool fourAscii(const char16_t* s) {
  uint64_t units;
  std::memcpy(&units, s, 8);
  return (units & 0xFF80FF80FF80FF80ull) == 0;
}

// Stores the three bytes of a unit of U+0800 or more (no surrogate) at o, and a fourth byte
// that the caller overwrites.
void putThreeOfFour(uint8_t* o, uint32_t c) {
  uint32_t bytes = (0xE0u | (c >> 12)) | (0x8000u | ((c << 2) & 0x3F00u)) |
                   (0x800000u | ((c << 16) & 0x3F0000u));
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap32(bytes);
  std::memcpy(o, &bytes, 4);
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void decodeWireText(const uint8_t* p, size_t n, std::u16string& out) {
  out.resize(n);  // never more units than bytes
  char16_t* o = out.data();
  size_t k = 0;
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    if (c < 0x80) {
      // A run of ASCII, eight bytes at a time while they last.
      for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
        for (int j = 0; j < 8; ++j) o[k++] = p[i + j];
      }
      while (i < n && p[i] < 0x80) o[k++] = p[i++];
      continue;
    }
    // The common case of the app's texts, a run of characters of the basic plane in three
    // bytes each (Chinese); surrogates and everything malformed take the general way below.
    if ((c & 0xF0) == 0xE0) {
      const size_t start = i;
      // Four bytes read at once while they are there: a lead and two continuations.
      for (uint32_t cp; i + 4 <= n; i += 3) {
        uint32_t w;
        std::memcpy(&w, p + i, 4);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
        if ((w & 0xC0C0F0u) != 0x8080E0u) break;
        cp = ((w & 0x0Fu) << 12) | ((w >> 2) & 0xFC0u) | ((w >> 16) & 0x3Fu);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) break;
        o[k++] = static_cast<char16_t>(cp);
      }
      for (uint32_t cp; i + 2 < n && (cp = threeByteUnit(p + i, n - i)) >= 0x800 &&
                        (cp < 0xD800 || cp > 0xDFFF);
           i += 3)
        o[k++] = static_cast<char16_t>(cp);
      if (i != start) continue;
    }
    if ((c & 0xE0) == 0xC0 && i + 1 < n && isContinuation(p[i + 1])) {
      uint32_t cp = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      if (cp >= 0x80 || c == 0xC0) {  // C0 80 is Java's NUL; C0 81.. and C1 .. are overlong
        o[k++] = static_cast<char16_t>(c == 0xC0 && cp != 0 ? 0xFFFD : cp);
        i += 2;
        continue;
      }
    } else if ((c & 0xF0) == 0xE0) {
      uint32_t cp = threeByteUnit(p + i, n - i);
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        uint32_t low = threeByteUnit(p + i + 3, n - i - 3);  // cp was read, so i + 3 <= n
        if (low >= 0xDC00 && low <= 0xDFFF) {
          o[k++] = static_cast<char16_t>(cp);
          o[k++] = static_cast<char16_t>(low);
          i += 6;
          continue;
        }
      } else if (cp >= 0x800 && (cp < 0xDC00 || cp > 0xDFFF)) {
        o[k++] = static_cast<char16_t>(cp);
        i += 3;
        continue;
      }
    } else if ((c & 0xF8) == 0xF0 && i + 3 < n && isContinuation(p[i + 1]) &&
               isContinuation(p[i + 2]) && isContinuation(p[i + 3])) {
      uint32_t cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) |
                    (p[i + 3] & 0x3Fu);
      if (cp >= 0x10000 && cp <= 0x10FFFF) {
        cp -= 0x10000;
        o[k++] = static_cast<char16_t>(0xD800 + (cp >> 10));
        o[k++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        i += 4;
        continue;
      }
    }
    // Malformed: one replacement for the lead byte and the continuation bytes after it.
    o[k++] = 0xFFFD;
    ++i;
    while (i < n && isContinuation(p[i])) ++i;
  }
  out.resize(k);
}

size_t wireTextLength(std::u16string_view s) {
  // One byte per unit, one more from U+0080 and another from U+0800 on: branch-free, so the
  // compiler runs it over many units at once. Surrogates counted so make 3 bytes each, right
  // for a lone one (U+FFFD); a valid pair takes 4, not 6.
  size_t n = s.size();
  bool surrogates = false;
  for (const char16_t c : s) {
    n += (c >= 0x80) + (c >= 0x800);
    surrogates |= (c & 0xF800) == 0xD800;
  }
  if (surrogates) {
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      if (isHighSurrogate(s[i]) && isLowSurrogate(s[i + 1])) {
        n -= 2;
        ++i;
      }
    }
  }
  return n;
}

uint8_t* encodeWireText(std::u16string_view s, uint8_t* o) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    uint32_t c = s[i];
    if (c < 0x80) {
      for (; i + 4 <= n && fourAscii(s.data() + i); i += 4)
        for (int j = 0; j < 4; ++j) *o++ = static_cast<uint8_t>(s[i + j]);
      while (i < n && s[i] < 0x80) *o++ = static_cast<uint8_t>(s[i++]);
      continue;
    }
    // A run of characters of the basic plane that take three bytes each (Chinese). While a
    // unit follows, which takes at least one byte, its three bytes are stored as four.
    if (c >= 0x800 && (c & 0xF800) != 0xD800) {
      for (++i; i < n; ++i) {
        putThreeOfFour(o, c);
        o += 3;
        c = s[i];
        if (c < 0x800 || (c & 0xF800) == 0xD800) break;
      }
      if (i == n) {  // the last unit, not yet written
        o[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
        o[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        o[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
        o += 3;
      }
      continue;
    }
    ++i;
    if (c < 0x800) {
      *o++ = static_cast<uint8_t>(0xC0 | (c >> 6));
      *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
      continue;
    }
    if ((c & 0xF800) == 0xD800) {
      if (isHighSurrogate(static_cast<char16_t>(c)) && i < n && isLowSurrogate(s[i])) {
        uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[i] - 0xDC00u);
        ++i;
        *o++ = static_cast<uint8_t>(0xF0 | (cp >> 18));
        *o++ = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        continue;
      }
      c = 0xFFFD;  // a lone surrogate
    }
    *o++ = static_cast<uint8_t>(0xE0 | (c >> 12));
    *o++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
  }
  return o;
}

}  // namespace orvo::platform::amf3
