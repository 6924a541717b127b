#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::platform::text::detail {

// The UTF-8 text handed to Pango for a field's UTF-16 text, and the mapping of positions
// between the two: UTF-16 unit indices (what the program sees) and UTF-8 byte offsets (what
// Pango sees). Positions are character boundaries, 0 to the length included. The second unit
// of a surrogate pair maps to the start of its character. A lone surrogate or NUL is
// handed to Pango as U+FFFD.
// With a mask, every character is shown as the mask character instead (password fields);
// the mapping then points into the masked text.
class Utf16ByteMap {
 public:
  Utf16ByteMap() : byteOf_{0} {}
  explicit Utf16ByteMap(std::u16string_view text, char32_t mask = 0);

  const std::string& utf8() const { return utf8_; }
  int32_t unitCount() const { return static_cast<int32_t>(byteOf_.size()) - 1; }
  // Byte offset of unit index `unit`, clamped to [0, unitCount()].
  int32_t byteOf(int32_t unit) const;
  // Unit index of the character containing byte offset `byte` (its first unit), clamped
  // to [0, byte length]; the end maps to unitCount().
  int32_t unitOf(int32_t byte) const;

 private:
  std::string utf8_;
  std::vector<int32_t> byteOf_;  // unitCount() + 1 entries, non-decreasing
};

}  // namespace orvo::platform::text::detail
