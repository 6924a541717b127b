#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/value/Value.h"

namespace orvo::framework::tools {

// Static text operations. Texts are UTF-16; lengths, positions and character codes count
// UTF-16 units. A text argument may be any value: null and undefined stand for no text,
// anything else is taken as its text. No text gives a neutral answer ("" for a text)
// unless an operation says otherwise.
class StringUtil {
 public:
  static constexpr char16_t kClassPath[] = u"orvo.framework.tools.StringUtil";

  // White space here is exactly space, tab, carriage return, line feed and form feed; the
  // ideographic space, the no-break space and the vertical tab are not white space.
  static bool isWhitespace(const platform::value::Value& character);
  // The text without white space at either end.
  static std::u16string trim(const platform::value::Value& str);
  // The text without any white-space character.
  static std::u16string removeWhitespace(const platform::value::Value& s);
  // Each piece between delimiters trimmed, joined again by the delimiter (" a , b " with ","
  // gives "a,b"). No text and "" come back as given; no or an empty delimiter trims the text
  // as one piece.
  static platform::value::Value trimArrayElements(const platform::value::Value& value,
                                                  const platform::value::Value& delimiter);

  // Replaces each placeholder "{i} " (index, closing brace and one space, the space
  // included) by the text of value i. The values are the arguments after `str`, or the items
  // of the one array given as the only one. Placeholders without a value stay; a value's
  // text is inserted as it is and never read for placeholders itself.
  static std::u16string substitute(const platform::value::Value& str,
                                   std::span<const platform::value::Value> rest);
  template <class... Rest>
  static std::u16string substitute(const platform::value::Value& str, const Rest&... rest) {
    const std::array<platform::value::Value, sizeof...(Rest)> values{
        platform::value::Value(rest)...};
    return substitute(str, std::span<const platform::value::Value>(values));
  }

  // The text n times; 0 gives "", a negative count the text once. Throws std::length_error
  // when the result would exceed kMaxLength units.
  static std::u16string repeat(const platform::value::Value& str, int32_t n);
  static constexpr size_t kMaxLength = size_t(1) << 28;

  // The characters of the text that the restriction pattern allows, in order: the pattern
  // form of a text field's input restriction (characters, ranges "a-z", "^" switching
  // between allowing and refusing the items after it, "\" making the next character
  // literal). No pattern keeps the text, an empty one keeps nothing.
  static std::u16string restrict(const platform::value::Value& str,
                                 const platform::value::Value& restrict);

  // The path with the characters * | : ? " < > removed and every run of "/" and "\" made
  // one "/".
  static std::u16string formatAsPath(const platform::value::Value& path);

  // An empty or missing prefix (suffix) is at the start (end) of every text; otherwise an
  // empty or missing text has none.
  static bool startsWith(const platform::value::Value& str, const platform::value::Value& start);
  static bool endsWith(const platform::value::Value& str, const platform::value::Value& end);

  // The initial letter of the pinyin reading of the first character, by its GB2312 code
  // (characters of the first GB2312 level); any other argument comes back unchanged.
  static std::u16string convertCharToPinyin(const platform::value::Value& chineseChar);
  // convertCharToPinyin of every character, joined ("张三A" gives "zsA").
  static std::u16string convertStringToPinyin(const platform::value::Value& chinese);

  // −1, 0 or 1 as the first text is shorter than, as long as or longer than the second;
  // no text counts as "".
  static int compareStringLength(const platform::value::Value& str1,
                                 const platform::value::Value& str2);

  // The text with "&", "<", ">" and '"' written as entities, so that it shows as it is inside
  // a field's HTML text, also within an attribute (no text counts as "").
  static std::u16string escapeHtml(const platform::value::Value& str);
};

}  // namespace orvo::framework::tools
