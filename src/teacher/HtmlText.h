#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::teacher {

// Pieces of the HTML text that labels with isHtmlText show. Record texts always go in
// escaped, so that a name holding "<" or "&" shows as typed and never becomes markup.
class HtmlText {
 public:
  HtmlText() = delete;

  static constexpr char16_t kSpace[] = u"\u00A0";

  // `text` with "&", "<" and ">" written as entities.
  static std::u16string escape(std::u16string_view text);
  // `text`, escaped, in the colour `rgb`.
  static std::u16string colored(uint32_t rgb, std::u16string_view text);
  // `n` non-breaking spaces.
  static std::u16string spaces(int n);
};

}  // namespace orvo::teacher
