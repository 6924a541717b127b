/*
 * Checks the markup reader and writer against each other and against fixed expectations. The
 * reader turns markup into styled text on top of a base format, and the tests then look up text
 * and format by character index, counted in UTF-16 units. The writer goes the other way. What it
 * writes must read back to the same text and, where that is checked, the same formats, and writing
 * that result again must give identical markup. Reading and writing have to use the same base
 * format for these round trips to hold.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text/HtmlTextReader.h"
#include "platform/text/HtmlTextWriter.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"

using namespace orvo::platform::text;

namespace {

// Font, size and colour are set explicitly so that relative sizes and rejected attributes have a
// known value to start from or fall back to. The writer tests use it too, both for building text
// and as the writer's second argument.
TextFormat base() {
  TextFormat f = TextFormat::defaults();
  f.font = u"微软雅黑";
  f.size = 24;
  f.color = 0x333333;
  return f;
}

StyledText read(std::u16string_view html) { return HtmlTextReader::read(html, base()); }

TEST(HtmlTextReader, ReadsTheTagsOfTheSubset) {
  // The indices below follow from the text: eight plain characters at 0 to 7, the eight of the
  // link at 8 to 15, then one each at 16 (italic), 17 (underlined), 18 (larger) and 19 (smaller).
  // The last font tag also covers single-quoted and unquoted attribute values.
  StyledText t = read(
      u"我已经阅读并同意<font face=\"Heiti SC\" size=\"30\" color=\"#17B3ED\"><b>"
      u"<a href=\"event:服务协议\" target=\"_self\">《用户服务协议》</a></b></font>"
      u"<i>斜</i><u>线</u><font size=\"+2\">大</font><font size='-4' color=#f00>小</font>");
  EXPECT_EQ(t.text(), u"我已经阅读并同意《用户服务协议》斜线大小");

  TextFormat plain = t.formatAt(0);
  EXPECT_EQ(plain, base());

  TextFormat link = t.formatAt(9);
  EXPECT_EQ(link.font, u"Heiti SC");
  EXPECT_EQ(link.size, 30);
  EXPECT_EQ(link.color, 0x17B3EDu);
  EXPECT_EQ(link.bold, true);
  EXPECT_EQ(link.url, u"event:服务协议");
  EXPECT_EQ(link.target, u"_self");

  EXPECT_EQ(t.formatAt(16).italic, true);
  // The bold ended with the link, so it must not carry over into the following tag.
  EXPECT_EQ(t.formatAt(16).bold, false);
  EXPECT_EQ(t.formatAt(17).underline, true);
  EXPECT_EQ(t.formatAt(18).size, 26);  // relative to the 24 of the base
  // 24 - 4 = 20: the size counts from the base again, not from the 26 of the font element closed
  // just before.
  EXPECT_EQ(t.formatAt(19).size, 20);
  // The three-digit #f00 doubles each digit and gives FF0000.
  EXPECT_EQ(t.formatAt(19).color, 0xFF0000u);
}

TEST(HtmlTextReader, ReadsParagraphsBreaksAndParagraphFormats) {
  StyledText t = read(
      u"<p align=\"center\">一</p><p align=\"right\">二<br>三</p><p></p>"
      u"<textformat leading=\"6\" leftmargin=\"4\" indent=\"8\"><p>四</p></textformat>");
  // Breaks stand between paragraphs, with none after the last. The empty paragraph still counts,
  // hence two breaks in a row at 5 and 6, which puts the last character at index 7.
  EXPECT_EQ(t.text(), u"一\n二\n三\n\n四");
  EXPECT_EQ(t.formatAt(0).align, TextFormatAlign::Center);
  EXPECT_EQ(t.formatAt(1).align, TextFormatAlign::Center);  // the break ends its paragraph
  EXPECT_EQ(t.formatAt(2).align, TextFormatAlign::Right);
  EXPECT_EQ(t.formatAt(4).align, TextFormatAlign::Right);  // after <br>, same paragraph format
  const TextFormat last = t.formatAt(7);
  // Left is the alignment of the base: neither the center nor the right of the earlier paragraphs
  // reaches this one.
  EXPECT_EQ(last.align, TextFormatAlign::Left);
  EXPECT_EQ(last.leading, 6);
  EXPECT_EQ(last.leftMargin, 4);
  EXPECT_EQ(last.indent, 8);
  // A <p> left open ends where the next one starts.
  EXPECT_EQ(read(u"<p>a<p>b").text(), u"a\nb");
  // Text outside a paragraph is split from it on both sides, although no tag separates y from z
  // except the closing one.
  EXPECT_EQ(read(u"x<p>y</p>z").text(), u"x\ny\nz");
}

TEST(HtmlTextReader, DecodesEntities) {
  // Names match in any case, and so does the x of a hexadecimal code. The semicolon is required,
  // so "&amp " stays as it is. The last number does not fit in 32 bits; it must still give a
  // single U+FFFD and not wrap round to some valid character.
  const struct {
    const char16_t* html;
    std::u16string text;
  } cases[] = {
      {u"&lt;b&gt; &amp; &quot;&apos;", u"<b> & \"'"},
      {u"a&nbsp;b", u"a\u00A0b"},
      {u"&#20013;&#x6587;&#X41;", u"中文A"},
      {u"&#x1F600;", u"\U0001F600"},
      {u"&AMP;", u"&"},
      // Not entities: kept as written.
      {u"&unknown; &amp &#; &#xZZ; & x", u"&unknown; &amp &#; &#xZZ; & x"},
      // Out of range, surrogate and NUL code points become U+FFFD.
      {u"&#x110000;&#xD800;&#0;&#99999999999999;", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read(c.html).text(), c.text) << testing::PrintToString(std::u16string(c.html));
}

TEST(HtmlTextReader, NeverFailsOnBrokenMarkup) {
  // Only the text is compared here. A "<" that starts no tag is literal, and so is a tag whose
  // quote never closes, since its end is not found. An unclosed comment, in contrast, swallows the
  // rest of the input.
  const struct {
    const char16_t* html;
    std::u16string text;
  } cases[] = {
      {u"<blink>闪</blink><span class=\"x\">烁</span>", u"闪烁"},  // unknown tags dropped
      {u"a < b and c > d", u"a < b and c > d"},
      {u"1<2", u"1<2"},
      {u"<b>unclosed bold", u"unclosed bold"},
      {u"</b></font></p>stray closers", u"stray closers"},
      {u"<font color=\"#12\" size=\"abc\" face=\"\">x</font>", u"x"},  // bad values ignored
      {u"<a href=\"unterminated>x", u"<a href=\"unterminated>x"},
      {u"<!-- note -->visible<!-- open", u"visible"},
      {u"<!DOCTYPE html><?xml version=\"1.0\"?>ok", u"ok"},
      {u"<b/>empty<br/>line", u"empty\nline"},
      {u"<", u"<"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    StyledText t = read(c.html);
    EXPECT_EQ(t.text(), c.text) << testing::PrintToString(std::u16string(c.html));
  }
  // The table cannot show formats, so these two check that an unclosed tag still applies to its
  // text and that a rejected colour leaves the base colour in place.
  EXPECT_EQ(read(u"<b>unclosed bold").formatAt(0).bold, true);
  EXPECT_EQ(read(u"<font color=\"#12\">x</font>").formatAt(0).color, 0x333333u);
  // Mismatched nesting: </b> closes the bold, the italic goes on.
  StyledText t = read(u"<i><b>x</i>y</b>z");
  // Index 1 is the y between the two closers. It is neither italic nor bold: the closing italic
  // tag also ends the bold that was opened inside it.
  EXPECT_EQ(t.formatAt(1).bold, false);
  EXPECT_EQ(t.formatAt(1).italic, false);
  EXPECT_EQ(t.formatAt(0).bold, true);
}

TEST(HtmlTextReader, SurvivesDeepNestingAndRandomMarkup) {
  // This leaves 200000 elements open at once. A reader that used one level of recursion for each
  // would risk running out of stack.
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"<b><font size=\"+1\">";
  deep += u"x";
  EXPECT_EQ(read(deep).text(), u"x");

  // The fixed seed makes each run test the same inputs. The raw generator output is taken with %
  // because the standard fixes the numbers of mt19937 but not those of the distributions.
  std::mt19937 rng(7);
  // Mostly markup characters, with just enough letters to spell tags such as a, b, i, u, p, br and
  // font by chance.
  const std::u16string alphabet = u"<>/=\"'&#;abpfonturi 中\n";
  for (int round = 0; round < 2000; ++round) {
    std::u16string html;
    // 0 to 59 characters, so empty input occurs as well.
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) html.push_back(alphabet[rng() % alphabet.size()]);
    StyledText t = read(html);
    // Whatever was read writes out and reads back to the same text, and writes the same
    // markup again.
    const std::u16string written = HtmlTextWriter::write(t, base());
    StyledText again = read(written);
    EXPECT_EQ(again.text(), t.text()) << testing::PrintToString(html);
    // The comparison is with the first written markup, not with the random input, because many
    // different inputs read to the same styled text.
    EXPECT_EQ(HtmlTextWriter::write(again, base()), written) << testing::PrintToString(html);
  }
}

// Every character's format after reading back what was written, line breaks aside (they take
// the format of the character before them).
void expectSameFormats(const StyledText& a, const StyledText& b) {
  // Equal text also means equal length, which keeps index i valid in both. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(a.text(), b.text());
  for (int32_t i = 0; i < a.length(); ++i) {
    if (a.text()[i] == u'\n') continue;
    EXPECT_EQ(a.formatAt(i), b.formatAt(i)) << "character " << i;
  }
}

TEST(HtmlTextWriter, WritesWhatReadsBackToTheSameFormats) {
  // The text holds characters that need escaping, an empty paragraph between two breaks and a last
  // paragraph of one character. Ranges are half-open: 0 to 8 is the title without its break, 12 to
  // 18 is the tag-like word with its angle brackets, and 22 to 23 is the single q.
  StyledText t(u"标题 Title\n正文 <body> & \"quotes\"\n\n尾", base());
  TextFormat title;
  title.bold = true;
  title.size = 36;
  title.align = TextFormatAlign::Center;
  t.applyFormat(title, 0, 8);
  TextFormat link;
  link.url = u"event:打开";
  link.underline = true;
  link.color = 0x17B3ED;
  t.applyFormat(link, 12, 18);
  TextFormat italic;
  italic.italic = true;
  italic.font = u"Heiti SC";
  italic.leading = 5;
  italic.rightMargin = 7;
  t.applyFormat(italic, 22, 23);

  const std::u16string html = HtmlTextWriter::write(t, base());
  expectSameFormats(t, read(html));
  // What was read writes the same markup again.
  EXPECT_EQ(HtmlTextWriter::write(read(html), base()), html);
}

TEST(HtmlTextWriter, WritesTheExpectedMarkup) {
  StyledText t(u"a<b", base());
  TextFormat bold;
  bold.bold = true;
  t.applyFormat(bold, 2, 3);
  // Each run spells out font, size and colour even where they equal the base, and bold nests
  // inside the font element. The range 2 to 3 makes two runs, so there are two font elements in
  // one paragraph.
  EXPECT_EQ(HtmlTextWriter::write(t, base()),
            u"<p align=\"left\"><font face=\"微软雅黑\" size=\"24\" color=\"#333333\">a&lt;</font>"
            u"<font face=\"微软雅黑\" size=\"24\" color=\"#333333\"><b>b</b></font></p>");
  // No text gives no markup at all, not an empty paragraph.
  EXPECT_EQ(HtmlTextWriter::write(StyledText(), base()), u"");
  // A trailing line break survives as an empty last paragraph; CR LF reads back as LF.
  EXPECT_EQ(read(HtmlTextWriter::write(StyledText(u"x\r\ny\n", base()), base())).text(), u"x\ny\n");
}

}  // namespace
