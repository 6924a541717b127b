/*
 * Compiles a pattern into an ordered list of code point ranges, each allowing or refusing, and
 * tests characters against that list.
 */
#include "platform/text/RestrictPattern.h"

#include "platform/text/detail/Utf16.h"

namespace orvo::platform::text {

RestrictPattern::RestrictPattern(std::u16string_view pattern) {
  std::u32string chars = detail::codePoints(pattern);
  // A leading "^" is also met by the loop, which turns allowing off: "^0-9" starts from everything
  // allowed and refuses the digits.
  initial_ = !chars.empty() && chars.front() == U'^';
  bool allowing = true;
  bool pendingRange = false;
  bool escaped = false;
  char32_t previous = 0;  // "no literal yet" counts as code 0
  for (char32_t c : chars) {
    if (!escaped) {
      if (c == U'-') {
        pendingRange = true;
        continue;
      }
      if (c == U'^') {
        allowing = !allowing;
        continue;
      }
      if (c == U'\\') {
        escaped = true;
        continue;
      }
    }
    escaped = false;
    if (pendingRange) {
      // The low end already has an item of its own: "a-c" yields a to a, then a to c.
      items_.push_back({previous, c, allowing});
      pendingRange = false;
      previous = 0;
    } else {
      items_.push_back({c, c, allowing});
      previous = c;
    }
  }
}

bool RestrictPattern::allows(char32_t c) const {
  bool answer = initial_;
  for (const Item& item : items_) {
    // No early exit: the last matching item decides.
    if (c >= item.low && c <= item.high) answer = item.allow;
  }
  return answer;
}

std::u16string RestrictPattern::filter(std::u16string_view text) const {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t width = detail::unitsAt(text, i);
    if (allows(detail::codePointAt(text, i))) out.append(text.substr(i, width));
    i += width;
  }
  return out;
}

}  // namespace orvo::platform::text
