#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvo::platform::text {

// The set of characters a user may type into a field, written as a restriction pattern:
// single characters and ranges "a-z", a "^" that switches between allowing and refusing the
// items after it (a leading "^" allows everything not listed after it), and "\" that makes
// the next character literal ("\-", "\^", "\\"). Later items override earlier ones. A range
// with no literal before its "-" starts at code 0. The empty pattern allows nothing.
// Characters are whole code points: a surrogate pair is one character, in the pattern as in
// the text tested.
class RestrictPattern {
 public:
  explicit RestrictPattern(std::u16string_view pattern);

  bool allows(char32_t c) const;
  // The characters of `text` that the pattern allows, in order.
  std::u16string filter(std::u16string_view text) const;

 private:
  struct Item {
    char32_t low;
    char32_t high;
    bool allow;
  };
  std::vector<Item> items_;
  bool initial_ = false;
};

}  // namespace orvo::platform::text
