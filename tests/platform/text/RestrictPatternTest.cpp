#include "platform/text/RestrictPattern.h"

#include <gtest/gtest.h>

using orvo::platform::text::RestrictPattern;

namespace {

TEST(RestrictPattern, FiltersTextAsThePatternReads) {
  const struct {
    const char16_t* pattern;
    const char16_t* text;
    const char16_t* kept;
  } cases[] = {
      {u"0-9", u"abc123", u"123"},
      {u"^0-9", u"abc123", u"abc"},
      {u"A-Z^B", u"ABCabc", u"AC"},
      {u"", u"abc", u""},
      {u"a\\-", u"a-b", u"a-"},
      {u"\\^", u"a^b", u"^"},
      {u"\\\\", u"a\\b", u"\\"},
      // A range with nothing before its "-" starts at code 0.
      {u"-z", u"A z{", u"A z"},
      // A trailing "-" forms no range.
      {u"a-", u"a-b", u"a"},
      // Later items override earlier ones; "^" toggles back and forth.
      {u"a-z^aeiou^e", u"hello", u"hell"},
      {u"0-9.", u"3.14元", u"3.14"},
      {u"一-龥", u"中文abc字", u"中文字"},
      // A surrogate pair is one character, in the pattern as in the text.
      {u"\U0001F600", u"a\U0001F600\U0001F601", u"\U0001F600"},
      {u"^\U0001F600", u"a\U0001F600b", u"ab"},
  };
  for (const auto& c : cases) {
    RestrictPattern p(c.pattern);
    EXPECT_EQ(p.filter(c.text), c.kept)
        << "pattern " << testing::PrintToString(std::u16string(c.pattern));
  }
}

}  // namespace
