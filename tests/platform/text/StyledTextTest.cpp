#include "platform/text/StyledText.h"

#include <gtest/gtest.h>

using namespace orvo::platform::text;

namespace {

TextFormat sized(double size) {
  TextFormat f;
  f.size = size;
  return f;
}

TEST(StyledText, RangedFormatsReadBackPerCharacterAndAsCommonFormat) {
  StyledText t(u"AABBA", TextFormat::defaults());
  t.applyFormat(sized(20), 2, 4);
  EXPECT_EQ(t.formatAt(1).size, 12);
  EXPECT_EQ(t.formatAt(2).size, 20);
  EXPECT_EQ(t.formatAt(4).size, 12);
  EXPECT_EQ(t.runs().size(), 3u);
  // A common format keeps only what all characters agree on.
  TextFormat common = t.commonFormat(1, 3);
  EXPECT_FALSE(common.size.has_value());
  EXPECT_EQ(common.font, u"Noto Sans CJK SC");
  EXPECT_EQ(t.commonFormat(2, 4).size, 20);
  // Formatting back merges the runs again.
  t.applyFormat(sized(12), 0, 5);
  EXPECT_EQ(t.runs().size(), 1u);
}

TEST(StyledText, ParagraphPropertiesCoverWholeParagraphs) {
  StyledText t(u"first\r\nsecond\nthird", TextFormat::defaults());
  TextFormat centered;
  centered.align = TextFormatAlign::Center;
  t.applyFormat(centered, 9, 10);                         // one character of "second"
  EXPECT_EQ(t.formatAt(6).align, TextFormatAlign::Left);  // LF of CR LF ends the first one
  EXPECT_EQ(t.formatAt(7).align, TextFormatAlign::Center);
  EXPECT_EQ(t.formatAt(13).align, TextFormatAlign::Center);  // its own line break
  EXPECT_EQ(t.formatAt(14).align, TextFormatAlign::Left);
  EXPECT_EQ(t.paragraphAt(6), std::make_pair(0, 7));
  EXPECT_EQ(t.paragraphAt(7), std::make_pair(7, 14));
  EXPECT_EQ(t.paragraphAt(19), std::make_pair(14, 19));
}

TEST(StyledText, ReplacedTextTakesItsFormatAndTheParagraphItJoins) {
  StyledText t(u"ab\ncd", TextFormat::defaults());
  TextFormat right;
  right.align = TextFormatAlign::Right;
  t.applyFormat(right, 3, 5);
  t.replace(3, 3, u"X", sized(30));  // typed at the start of the right-aligned paragraph
  EXPECT_EQ(t.text(), u"ab\nXcd");
  EXPECT_EQ(t.formatAt(3).size, 30);
  EXPECT_EQ(t.formatAt(3).align, TextFormatAlign::Right);
  // Deleting the break joins the paragraphs under the first one's properties.
  t.replace(2, 3, u"", TextFormat::defaults());
  EXPECT_EQ(t.text(), u"abXcd");
  EXPECT_EQ(t.commonFormat(0, 5).align, TextFormatAlign::Left);
  // Out-of-range and reversed ranges are clamped.
  t.replace(99, -4, u"!", TextFormat::defaults());
  EXPECT_EQ(t.text(), u"abXcd!");
  t.replace(-1, 2, u"", TextFormat::defaults());
  EXPECT_EQ(t.text(), u"Xcd!");
  EXPECT_EQ(t.formatAt(0).size, 30);
}

}  // namespace
