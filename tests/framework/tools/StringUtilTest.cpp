/*
 * Checks the text helpers of StringUtil, mostly with tables of inputs and expected results that a
 * loop runs through. Null and undefined inputs recur throughout, since most helpers read null as
 * an empty text while a few treat it differently. The groups cover white space, placeholders,
 * repetition, character filters, paths, pinyin initials, length comparison and HTML escaping. The
 * last test reaches two helpers through the class registry and calls them as function values.
 */
#include "framework/tools/StringUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/value/Array.h"
#include "platform/value/ClassRegistry.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

using orvo::framework::tools::StringUtil;
using orvo::platform::value::Array;
using orvo::platform::value::ClassRegistry;
using orvo::platform::value::toUtf8;
using orvo::platform::value::Value;

namespace {

const Value kNull = Value::null();

// The five are space, tab, carriage return, line feed and form feed. The vertical tab, the
// no-break space U+00A0 and the ideographic space U+3000 count as content and stay. A number is
// turned into its text first.
TEST(StringUtil, TrimRemovesOnlyTheFiveWhiteSpaceCharactersAtTheEnds) {
  struct Case {
    Value in;
    std::u16string out;
  } cases[] = {
      {kNull, u""},
      {Value(), u""},
      {u" \t  \t", u""},
      {u" \r\n\fa b\t", u"a b"},
      {u"\u3000名字\u3000", u"\u3000名字\u3000"},
      {u"\v\u00A0x\u00A0\v", u"\v\u00A0x\u00A0\v"},
      {42, u"42"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtil::trim(c.in), c.out) << c.in.toUtf8();
}

TEST(StringUtil, IsWhitespaceTestsOneCharacterAgainstTheFive) {
  // The message prints the character's code, since the character itself wouldn't be visible.
  for (const char16_t* white : {u" ", u"\t", u"\r", u"\n", u"\f"})
    EXPECT_TRUE(StringUtil::isWhitespace(white)) << int(white[0]);
  // The argument must be exactly one character: an empty text and two spaces both give false.
  for (Value other : {Value(u"\u3000"), Value(u"\v"), Value(u"\u00A0"), Value(u"a"), Value(u""),
                      Value(u"  "), kNull})
    EXPECT_FALSE(StringUtil::isWhitespace(other)) << other.toUtf8();
}

TEST(StringUtil, RemoveWhitespaceDropsTheFiveEverywhere) {
  EXPECT_EQ(StringUtil::removeWhitespace(u" a\tb\r\nc\f d "), u"abcd");
  EXPECT_EQ(StringUtil::removeWhitespace(u"张\u3000三"), u"张\u3000三");
  EXPECT_EQ(StringUtil::removeWhitespace(kNull), u"");
}

// " a ,, b ," splits into four pieces, two of them empty, and all are joined again, so the number
// of delimiters never changes. With an empty or null delimiter the text is one piece and only its
// outer ends are trimmed. Null comes back as null, where trim gives an empty text.
TEST(StringUtil, TrimArrayElementsTrimsEachPiece) {
  struct Case {
    Value in;
    Value delimiter;
    Value out;
  } cases[] = {
      {u" a , b ", u",", u"a,b"},
      {u"a ,, b ,", u",", u"a,,b,"},
      {u" 1 ;; 2 ;; 3", u";;", u"1;;2;;3"},
      {u" no delimiter ", u",", u"no delimiter"},
      {u" a , b ", u"", u"a , b"},
      {u" a , b ", kNull, u"a , b"},
      {u"", u",", u""},
      {kNull, u",", kNull},
  };
  for (const auto& c : cases) {
    Value got = StringUtil::trimArrayElements(c.in, c.delimiter);
    EXPECT_TRUE(got.strictEquals(c.out) || (got.isNull() && c.out.isNull()))
        << c.in.toUtf8() << " -> " << got.toUtf8();
  }
}

// A placeholder is the number in braces plus one following space, and that space goes with it:
// "{0} apples" with 3 becomes "3apples". Without the space, or with no argument for its number,
// the text stays as written.
TEST(StringUtil, SubstituteReplacesPlaceholdersWithTheirSpace) {
  EXPECT_EQ(StringUtil::substitute(u"{0} apples, {1} pears", 3, 4), u"3apples, 4pears");
  EXPECT_EQ(StringUtil::substitute(u"{0} and {0} ", u"x"), u"xand x");
  EXPECT_EQ(StringUtil::substitute(u"{0}", 1), u"{0}");
  EXPECT_EQ(StringUtil::substitute(u"{1} x", 1), u"{1} x");
  // A leading zero makes it no placeholder, so {01} isn't read as 1.
  EXPECT_EQ(StringUtil::substitute(u"{01} {1} ", 0, u"b"), u"{01} b");
  // Only one of the two spaces after {0} is used up; the unclosed brace at the end stays.
  EXPECT_EQ(StringUtil::substitute(u"{ 0} {0}  {", u"v"), u"{ 0} v {");
  // The number is too large for any integer type of common width and must neither wrap round to a
  // valid index nor raise an error.
  EXPECT_EQ(StringUtil::substitute(u"{99999999999999999999} ", 1), u"{99999999999999999999} ");
  EXPECT_EQ(StringUtil::substitute(u"{0} ", 5.0), u"5");
  EXPECT_EQ(StringUtil::substitute(u"{0} "), u"{0} ");
  EXPECT_EQ(StringUtil::substitute(kNull, 1), u"");
}

TEST(StringUtil, SubstituteTakesTheItemsOfALoneArray) {
  auto values = Array::of({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k"});
  // Index 10 is the eleventh item, "k", so both digits have to be read.
  EXPECT_EQ(StringUtil::substitute(u"{10} {0} {1} ", Value(values)), u"kab");
  // With more than one argument an array is a value like any other.
  EXPECT_EQ(StringUtil::substitute(u"{0} {1} ", Value(Array::of({1, 2})), u"z"), u"1,2z");
}

TEST(StringUtil, SubstitutedValuesAreNotReadForPlaceholders) {
  // A typed text that looks like a placeholder is inserted as it is.
  EXPECT_EQ(StringUtil::substitute(u"{0} / {1} ", u"{1} ", u"b"), u"{1} / b");
}

TEST(StringUtil, RepeatCounts) {
  EXPECT_EQ(StringUtil::repeat(u"ab", 0), u"");
  EXPECT_EQ(StringUtil::repeat(u"ab", 1), u"ab");
  EXPECT_EQ(StringUtil::repeat(u"ab", 3), u"ababab");
  // A negative count gives the text once, while 0 gives nothing.
  EXPECT_EQ(StringUtil::repeat(u"ab", -2), u"ab");
  EXPECT_EQ(StringUtil::repeat(kNull, 3), u"");
  // The largest 32-bit count must not matter for an empty text, as the result has no length.
  EXPECT_EQ(StringUtil::repeat(u"", 2147483647), u"");
}

TEST(StringUtil, RepeatRefusesAResultTooLongToHold) {
  // Eight units times 2147483647 would be 17179869176 units, so the length has to be checked
  // before it is used.
  EXPECT_THROW(StringUtil::repeat(u"abcdefgh", 2147483647), std::length_error);
}

// The pattern is read from left to right, and "^" switches between allowing and refusing what
// follows. In "0-9^3-4^4" all digits are allowed, 3 and 4 refused, then 4 allowed again, so
// "12345" gives "1245". A pattern that starts with "^" begins with everything allowed. An empty
// pattern lets nothing through, but a null one leaves the text alone.
TEST(StringUtil, RestrictKeepsWhatThePatternAllows) {
  struct Case {
    Value text;
    Value pattern;
    std::u16string out;
  } cases[] = {
      {u"abc123", u"0-9", u"123"},
      {u"abc123", u"^0-9", u"abc"},
      {u"ABCabc", u"A-Z^B", u"AC"},
      {u"abc", u"", u""},
      {u"abc", kNull, u"abc"},
      {u"a-b", u"a\\-", u"a-"},  // escaped minus is a literal
      {u"az{~", u"-z", u"az"},   // a range from nothing starts at code 0
      {u"a^b", u"\\^", u"^"},
      {u"a\\b", u"\\\\", u"\\"},
      {u"a-b", u"a-", u"a"},   // a dangling range mark forms nothing
      {u"abc", u"^", u"abc"},  // a lone "^" refuses nothing
      {u"张3a三", u"\u4e00-\u9fa5", u"张三"},
      {u"12345", u"0-9^3-4", u"125"},
      {u"12345", u"0-9^3-4^4", u"1245"},  // later items override earlier ones
      {u"abc", u"c-a", u"c"},             // the reversed range c..a holds nothing; the item c stays
      {kNull, u"a", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringUtil::restrict(c.text, c.pattern), c.out)
        << c.text.toUtf8() << " by " << c.pattern.toUtf8();
}

// Each run of slashes and backslashes becomes a single "/", and : * ? " < > | are dropped. In
// "a/:/b" the colon goes first, so the two slashes meet and count as one run. A run at the start
// is kept as one "/".
TEST(StringUtil, FormatAsPathCleansSeparatorsAndForbiddenCharacters) {
  struct Case {
    Value in;
    std::u16string out;
  } cases[] = {
      {u"C:\\\\dir//sub\\/file.png", u"C/dir/sub/file.png"},
      {u"http://host/a?b=1", u"http/host/ab=1"},
      {u"a*b|c\"d<e>f", u"abcdef"},
      {u"a/:/b", u"a/b"},  // a removed character does not split a run of separators
      {u"\\\\server\\share", u"/server/share"},
      {kNull, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtil::formatAsPath(c.in), c.out) << c.in.toUtf8();
}

// An empty or null part matches any text at both ends, and a null text behaves like an empty one.
// A part longer than the text never matches.
TEST(StringUtil, StartsWithAndEndsWith) {
  struct Case {
    Value text;
    Value part;
    bool starts;
    bool ends;
  } cases[] = {
      {u"abc", u"", true, true},    {u"abc", kNull, true, true},  {u"", u"a", false, false},
      {kNull, u"a", false, false},  {u"2岁", u"岁", false, true}, {u"1岁2月", u"岁", false, false},
      {u"a,b,", u",", false, true}, {u"abc", u"abc", true, true}, {u"ab", u"abc", false, false},
      {u"abc", u"ab", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringUtil::startsWith(c.text, c.part), c.starts)
        << c.text.toUtf8() << " / " << c.part.toUtf8();
    EXPECT_EQ(StringUtil::endsWith(c.text, c.part), c.ends)
        << c.text.toUtf8() << " / " << c.part.toUtf8();
  }
}

// Both ends of each row are tried because a bound that is off by one would give the neighbouring
// row's letter. No row exists for i, u or v.
TEST(StringUtil, PinyinInitialsFollowEveryRowOfTheTable) {
  // The first and last character of each row of the first GB2312 level.
  struct Row {
    char16_t letter;
    const char16_t* first;
    const char16_t* last;
  } rows[] = {
      {u'a', u"啊", u"澳"}, {u'b', u"芭", u"怖"}, {u'c', u"擦", u"错"}, {u'd', u"搭", u"堕"},
      {u'e', u"蛾", u"贰"}, {u'f', u"发", u"咐"}, {u'g', u"噶", u"过"}, {u'h', u"哈", u"祸"},
      {u'j', u"击", u"骏"}, {u'k', u"喀", u"阔"}, {u'l', u"垃", u"络"}, {u'm', u"妈", u"穆"},
      {u'n', u"拿", u"诺"}, {u'o', u"哦", u"沤"}, {u'p', u"啪", u"瀑"}, {u'q', u"期", u"群"},
      {u'r', u"然", u"弱"}, {u's', u"撒", u"所"}, {u't', u"塌", u"唾"}, {u'w', u"挖", u"误"},
      {u'x', u"昔", u"迅"}, {u'y', u"压", u"孕"}, {u'z', u"匝", u"座"},
  };
  for (const Row& r : rows) {
    const std::u16string letter(1, r.letter);
    EXPECT_EQ(StringUtil::convertCharToPinyin(r.first), letter) << toUtf8(r.first);
    EXPECT_EQ(StringUtil::convertCharToPinyin(r.last), letter) << toUtf8(r.last);
  }
}

TEST(StringUtil, PinyinOfSunSuoXueAndXunCharacters) {
  // The ends of the s and x rows: 笋 缩 所 (0xCBF1..0xCBF9) and 选 学 寻 迅 (0xD1A1..0xD1B8).
  EXPECT_EQ(StringUtil::convertStringToPinyin(u"笋缩所"), u"sss");
  EXPECT_EQ(StringUtil::convertStringToPinyin(u"选学寻迅"), u"xxxx");
}

// A first character with an initial replaces the whole argument, so "张三" gives just "z". Without
// one the whole argument comes back, as "A张" does.
TEST(StringUtil, CharactersWithoutAnInitialComeBackUnchanged) {
  struct Case {
    Value in;
    std::u16string out;
  } cases[] = {
      {u"7", u"7"},    {u"A", u"A"},     {u"，", u"，"},  // GB2312 punctuation
      {u"Ａ", u"Ａ"},                                     // full-width letter (0xA3C1)
      {u"亍", u"亍"},                                     // second GB2312 level
      {u"镕", u"镕"},                                     // not in GB2312
      {u"€", u"€"},    {u"A张", u"A张"},  // only the first character is read; the argument comes
                                          // back whole
      {u"张三", u"z"}, {u"", u""},       {kNull, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringUtil::convertCharToPinyin(c.in), c.out) << c.in.toUtf8();
}

TEST(StringUtil, ConvertStringToPinyinJoinsTheInitials) {
  EXPECT_EQ(StringUtil::convertStringToPinyin(u"张三A"), u"zsA");
  // Digits, spaces and characters without an initial keep their places between the letters.
  EXPECT_EQ(StringUtil::convertStringToPinyin(u"第9课 镕"), u"d9k 镕");
  EXPECT_EQ(StringUtil::convertStringToPinyin(u""), u"");
  EXPECT_EQ(StringUtil::convertStringToPinyin(kNull), u"");
  // A character beyond the first plane and a lone surrogate stay as they are.
  const std::u16string odd = std::u16string(u"李\U0001F600") + char16_t(0xD800) + u"四";
  EXPECT_EQ(StringUtil::convertStringToPinyin(odd),
            std::u16string(u"l\U0001F600") + char16_t(0xD800) + u"s");
}

TEST(StringUtil, CompareStringLength) {
  struct Case {
    Value a;
    Value b;
    int out;
  } cases[] = {
      {kNull, u"", 0},     {u"ab", u"a", 1},          {u"a", u"ab", -1}, {kNull, u"a", -1},
      {u"张三", u"ab", 0}, {u"\U0001F600", u"ab", 0},  // lengths count UTF-16 units
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringUtil::compareStringLength(c.a, c.b), c.out)
        << c.a.toUtf8() << " / " << c.b.toUtf8();
}

// The "&" of "&amp;" is escaped again, so a page shows the typed text and not a bare "&". Escaping
// "&" after "<" would spoil the new "&lt;" into "&amp;lt;". The apostrophe stays as it is.
TEST(StringUtil, EscapeHtmlReadsBackAsTheTextItself) {
  const struct {
    Value in;
    std::u16string out;
  } cases[] = {{kNull, u""},
               {u"101教室", u"101教室"},
               {u"<b>A&amp;B</b>", u"&lt;b&gt;A&amp;amp;B&lt;/b&gt;"},
               {u"say \"hi\" 'x'", u"say &quot;hi&quot; 'x'"},
               {Value(12), u"12"}};
  for (const auto& c : cases) EXPECT_EQ(StringUtil::escapeHtml(c.in), c.out) << c.in.toUtf8();
}

TEST(StringUtil, StaticsResolveByClassPath) {
  auto& registry = ClassRegistry::global();
  Value trim = registry.findStatic(StringUtil::kClassPath, u"trim");
  // Stops the test here if the lookup found nothing callable, before the call below relies on it.
  ASSERT_TRUE(trim.isFunction());
  EXPECT_TRUE(trim.asFunction()->call({u" x "}).strictEquals(Value(u"x")));
  Value length = registry.findStatic(StringUtil::kClassPath, u"compareStringLength");
  ASSERT_TRUE(length.isFunction());
  EXPECT_TRUE(length.asFunction()->call({u"ab", u"a"}).strictEquals(Value(1)));
}

}  // namespace
