#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/TextFormat.h"

namespace orvo::platform::text {

// A UTF-16 text with a complete format for every character, kept as runs of equal format.
// Indices count UTF-16 units. A paragraph is the characters up to and including a line break
// (LF, CR, CR LF, U+2028, U+2029) or the end; the paragraph properties of its first character
// hold for all of it (an edit or a ranged format that breaks this is evened out again).
class StyledText {
 public:
  struct Run {
    int32_t begin;
    int32_t end;
    TextFormat format;  // every property set
  };

  StyledText() = default;
  // `format` is completed from TextFormat::defaults() where it leaves properties unset.
  StyledText(std::u16string_view text, const TextFormat& format);

  const std::u16string& text() const { return text_; }
  int32_t length() const { return static_cast<int32_t>(text_.size()); }
  const std::vector<Run>& runs() const { return runs_; }

  // The format of character `index`, every property set; `index` is clamped into the text.
  // The empty text answers TextFormat::defaults().
  TextFormat formatAt(int32_t index) const;
  // The properties on which all characters of [begin, end) agree; begin < end, in range.
  TextFormat commonFormat(int32_t begin, int32_t end) const;

  // Sets what `format` sets on [begin, end); paragraph properties reach the whole paragraphs
  // the range touches. The range is clamped; an empty range does nothing.
  void applyFormat(const TextFormat& format, int32_t begin, int32_t end);
  // Replaces [begin, end) with `text` in `format` (completed from the defaults). The new
  // characters take the paragraph properties of the paragraph they land in.
  void replace(int32_t begin, int32_t end, std::u16string_view text, const TextFormat& format);
  // Appends as is (for builders that even out paragraphs once at the end).
  void append(std::u16string_view text, const TextFormat& format);
  // Gives every paragraph the paragraph properties of its first character.
  void evenOutParagraphs();

  // [start, end) of the paragraph holding `index`; end is past its line break.
  std::pair<int32_t, int32_t> paragraphAt(int32_t index) const;

 private:
  // End of the paragraph starting at `start`: past its line break, or the text's end.
  int32_t paragraphEnd(int32_t start) const;
  void splitAt(int32_t pos);
  void coalesce();

  std::u16string text_;
  std::vector<Run> runs_;  // contiguous, covering [0, length()), none empty
};

}  // namespace orvo::platform::text
