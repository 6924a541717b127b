/*
 * Checks that RegExp answers as ECMAScript does, also where ICU's own syntax would answer
 * differently. Most tests hand a table to expectCases(), which compiles each pattern and compares
 * the result of search(); refused patterns must yield no object and an error text. The last tests
 * cover size and time, where search() has a third result, TimedOut.
 */
#include "platform/regex/RegExp.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/value/Utf.h"

namespace orvo::platform::regex {
namespace {

struct Case {
  std::u16string pattern;
  std::u16string flags;
  std::u16string text;
  bool matches;
};

std::string describe(const Case& c) {
  return "/" + value::toUtf8(c.pattern) + "/" + value::toUtf8(c.flags) + " on \"" +
         value::toUtf8(c.text) + "\"";
}

// ASSERT_TRUE returns from this function only, so a pattern that does not compile skips the rest
// of its table, while a wrong search result lets the later cases run.
void expectCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    std::u16string error;
    auto re = RegExp::compile(c.pattern, c.flags, &error);
    ASSERT_TRUE(re) << describe(c) << ": " << value::toUtf8(error);
    // Comparing with NoMatch instead of testing for "not Match" makes a search that times out fail
    // the case too.
    EXPECT_EQ(re->search(c.text), c.matches ? SearchResult::Match : SearchResult::NoMatch)
        << describe(c);
  }
}

// Every expectation below is what an ECMAScript engine answers for RegExp(pattern,
// flags).test(text).

TEST(RegExpTest, ClassEscapesAreAsciiAndWhitespaceIsEcmaScripts) {
  // A negated escape inside a negated set cancels out: [^\D] is the digits again, so "5" matches.
  // \b needs a word character on exactly one side, which empty text cannot offer.
  expectCases({
      {u"\\d{3}", u"", u"ab123", true},
      {u"\\d", u"", u"\u0663", false},  // ARABIC-INDIC DIGIT THREE
      {u"\\D", u"", u"\u0663", true},
      {u"\\w", u"", u"\u00e9", false},
      {u"\\w", u"", u"_", true},
      {u"\\w", u"i", u"\u017f", false},  // LATIN SMALL LETTER LONG S folds to "s" in Unicode
      {u"\\s", u"", u"\u3000", true},
      {u"\\s", u"", u"\ufeff", true},
      {u"\\s", u"", u"\u0085", false},  // NEL is not ECMAScript whitespace
      {u"\\S", u"", u"\u3000", false},
      {u"[\\D]", u"", u"5", false},
      {u"[^\\D]", u"", u"5", true},
      {u"[\\W\\d]", u"", u"5", true},
      {u"[\\s\\S]", u"", u"\n", true},
      {u"\\bfoo\\b", u"", u"a foo b", true},
      {u"\\bfoo\\b", u"", u"afoo", false},
      {u"\\b\u00e9", u"", u"\u00e9", false},  // no word boundary around a non-ASCII letter
      {u"\\Bo", u"", u"foo", true},
      {u"\\b", u"", u"", false},
  });
}

TEST(RegExpTest, AnchorsAndDotFollowEcmaScriptLineRules) {
  // Line ends are \n, \r, U+2028 and U+2029, so U+0085 neither starts a line for "^" nor stops the
  // dot. With "y" the match must begin at index 0, whereas "g" still scans ahead.
  expectCases({
      {u"^a$", u"", u"a\n", false},  // ICU's bare "$" would match before the final "\n"
      {u"a$", u"", u"a\n", false},
      {u"^a$", u"m", u"b\na\nc", true},
      {u"^$", u"m", u"a\n", true},
      {u"^b", u"", u"a\nb", false},
      {u"^b", u"m", u"a\rb", true},
      {u"^b", u"m", u"a\u0085b", false},
      {u".", u"", u"\n", false},
      {u".", u"", u"\u2028", false},
      {u".", u"", u"\u0085", true},
      {u".", u"", u"\u000b", true},
      {u".", u"s", u"\n", true},
      {u"abc", u"y", u"xabc", false},
      {u"abc", u"y", u"abcx", true},
      {u"abc", u"g", u"xabc", true},
      {u"ABC", u"i", u"abc", true},
  });
}

TEST(RegExpTest, LiteralsAndWebCompatibilityFormsReadAsInEcmaScript) {
  // Without the "u" flag, malformed escapes fall back to literals or octal. \400 exceeds the
  // largest octal escape, \377, so it reads as \40, a space, followed by "0". In a set, \c also
  // accepts "_": 0x5F modulo 32 is 0x1F. In [\d-z] the hyphen is a plain character, since a class
  // cannot begin a range.
  expectCases({
      {u"a{", u"", u"a{", true},
      {u"a{1,", u"", u"a{1,", true},
      {u"x{,2}", u"", u"x{,2}", true},
      {u"x{2,3}", u"", u"xx", true},
      {u"x{2,}", u"", u"x", false},
      {u"}", u"", u"}", true},
      {u"]", u"", u"]", true},
      {u"[]", u"", u"a", false},
      {u"[]*x", u"", u"x", true},
      {u"[^]", u"", u"\n", true},
      {u"[\\d-z]", u"", u"-", true},
      {u"[a\\-z]", u"", u"b", false},
      // ICU reads "&&", "--", "[" and "$" inside a set as operators; ECMAScript as characters.
      {u"[a&&b]", u"", u"&", true},
      {u"[--a]", u"", u"-", true},
      {u"[[]", u"", u"[", true},
      {u"[$]", u"", u"$", true},
      {u"#x", u"", u"#x", true},
      {u"a b", u"", u"a b", true},
      {u"[\\b]", u"", u"\b", true},
      {u"\\8", u"", u"8", true},
      {u"\\12", u"", u"\n", true},  // octal: there is no group 12
      {u"(a)\\12", u"", u"a\n", true},
      {u"\\0", u"", std::u16string(1, u'\0'), true},
      {u"\\101", u"", u"A", true},
      {u"\\400", u"", u" 0", true},
      {u"\\cJ", u"", u"\n", true},
      {u"\\c1", u"", u"\\c1", true},
      {u"[\\c_]", u"", u"\x1f", true},
      {u"\\x41\\u0042", u"", u"AB", true},
      {u"\\x4", u"", u"x4", true},
      {u"\\u{41}", u"u", u"A", true},
      {u"\\ud83d\\ude00", u"", u"\U0001F600", true},
      {u"\\p{L}", u"u", u"\u00e9", true},
      {u"\\p{L}", u"", u"p{L}", true},
      {u"\\A\\z\\Q", u"", u"AzQ", true},  // identity escapes, not ICU's anchors and quoting
      {u"\\t\\n\\v\\f\\r", u"", u"\t\n\v\f\r", true},
      {u"\\/\\^\\$", u"", u"/^$", true},
  });
}

TEST(RegExpTest, GroupsBackreferencesAndLookaroundMatch) {
  // A lookahead may be repeated when "u" is absent, and zero repeats let (?=a)*b match "b". \k is
  // a plain "k" as long as the pattern has no named group.
  expectCases({
      {u"(a)\\1", u"", u"aa", true},
      {u"(?<year>\\d{4})-\\k<year>", u"", u"2020-2020", true},
      {u"(?<a_b$>x)\\k<a_b$>", u"", u"xx", true},
      {u"\\k", u"", u"k", true},
      {u"(?=a)", u"", u"a", true},
      {u"(?=a)*b", u"", u"b", true},
      {u"(?!a)b", u"", u"b", true},
      {u"(?<=a)b", u"", u"ab", true},
      {u"(?<!a)b", u"", u"ab", false},
      {u"a+?b|(a|)", u"", u"", true},
      {u"a??b", u"", u"b", true},
      {u"", u"", u"", true},
  });
}

TEST(RegExpTest, InvalidPatternsAndFlagsAreRefused) {
  // Some of these are valid in ICU and must be stopped before they reach it: a++, (?>a), (?x) and
  // (?i)a. Others depend on context: \1 without a group is octal unless "u" is set, and \k<nope>
  // becomes an error because the pattern holds a named group. Unlike a lookahead, a lookbehind can
  // never be repeated.
  const std::pair<std::u16string, std::u16string> invalid[] = {
      {u"a**", u""},
      {u"*", u""},
      {u"(", u""},
      {u")", u""},
      {u"[a", u""},
      {u"[z-a]", u""},
      {u"x{3,2}", u""},
      {u"\\", u""},
      {u"^*", u""},
      {u"\\b+", u""},
      {u"(?<=a)*", u""},
      {u"(?x)", u""},
      {u"(?i)a", u""},
      {u"a++", u""},
      {u"(?>a)", u""},
      {u"(?<1a>x)", u""},
      {u"\\1", u"u"},
      {u"{", u"u"},
      {u"\\c1", u"u"},
      {u"\\e", u"u"},
      {u"a", u"gg"},
      {u"a", u"q"},
      {u"(?<a>x)(?<a>y)", u""},
      {u"\\k<nope>(?<a>x)", u""},
      // Valid ECMAScript that the engine cannot take: unbounded lookbehind.
      {u"(?<=a+)b", u""},
  };
  for (const auto& [pattern, flags] : invalid) {
    std::u16string error;
    EXPECT_FALSE(RegExp::compile(pattern, flags, &error))
        << "/" << value::toUtf8(pattern) << "/" << value::toUtf8(flags);
    EXPECT_FALSE(error.empty()) << value::toUtf8(pattern);
  }
}

TEST(RegExpTest, DeeplyNestedPatternIsRefusedWithoutCrashing) {
  // The pattern is well formed, so compiling it and refusing it are both accepted; what must not
  // happen is that 100000 levels of nesting exhaust the stack.
  std::u16string deep = std::u16string(100000, u'(') + u"a" + std::u16string(100000, u')');
  std::u16string error;
  auto re = RegExp::compile(deep, u"", &error);
  if (re)
    EXPECT_EQ(re->search(u"a"), SearchResult::Match);
  else
    EXPECT_FALSE(error.empty());
}

TEST(RegExpTest, CatastrophicBacktrackingTimesOut) {
  // A run of a's splits into ones and twos in a number of ways that grows like the Fibonacci
  // numbers, 5 for four a's, and without a "c" they all fail. No limit is set here, so the default
  // one has to end the search.
  auto re = RegExp::compile(u"(a|aa)*c");
  ASSERT_TRUE(re);
  EXPECT_EQ(re->search(std::u16string(100000, u'a')), SearchResult::TimedOut);
  EXPECT_EQ(re->search(u"aaac"), SearchResult::Match);  // later searches are unaffected
}

TEST(RegExpTest, LongTextIsSearchedToItsEnd) {
  auto re = RegExp::compile(u"\\d{11}");
  ASSERT_TRUE(re);
  // The work grows only linearly with the text, so five million characters must finish within the
  // default limit. The digits added afterwards match only if the search gets to the very end.
  std::u16string text(5'000'000, u'x');
  EXPECT_EQ(re->search(text), SearchResult::NoMatch);
  text += u"13812345678";
  EXPECT_EQ(re->search(text), SearchResult::Match);
}

TEST(RegExpTest, TimeLimitCanBeLiftedOrTightened) {
  auto re = RegExp::compile(u"\\w+@");
  ASSERT_TRUE(re);
  std::u16string text(3000, u'a');  // quadratic work: every start scans to the end
  // The limit applies to the next search without compiling again. 0 means no limit, not an
  // immediate timeout.
  re->setTimeLimit(1);
  EXPECT_EQ(re->search(text), SearchResult::TimedOut);
  re->setTimeLimit(0);
  EXPECT_EQ(re->search(text), SearchResult::NoMatch);
}

}  // namespace
}  // namespace orvo::platform::regex
