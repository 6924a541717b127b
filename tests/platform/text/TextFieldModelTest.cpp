#include "platform/text/TextFieldModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace orvo::platform::text;

namespace {

TextFormat sized(double size) {
  TextFormat f;
  f.size = size;
  return f;
}

TEST(TextFieldModel, DefaultAndRangedFormatsReadBack) {
  TextFieldModel field;
  TextFormat look;
  look.font = u"微软雅黑";
  look.size = 28;
  look.color = 0x666666;
  field.setDefaultTextFormat(look);
  TextFormat def = field.defaultTextFormat();
  EXPECT_EQ(def.font, u"微软雅黑");
  EXPECT_EQ(def.size, 28);
  EXPECT_EQ(def.bold, false);  // what the given format leaves unset keeps its value

  field.setText(u"你好，世界");
  EXPECT_EQ(field.getTextFormat(), def);
  TextFormat bold;
  bold.bold = true;
  bold.color = 0xFF0000;
  field.setTextFormat(bold, 3, -1);  // -1: to the last character
  EXPECT_EQ(field.getTextFormat(0, 3).bold, false);
  EXPECT_EQ(field.getTextFormat(3, 5).bold, true);
  EXPECT_EQ(field.getTextFormat(4, 4).color, 0xFF0000u);  // an empty range reads one character
  EXPECT_FALSE(field.getTextFormat().bold.has_value());   // mixed over the whole text
  EXPECT_EQ(field.getTextFormat().size, 28);
  // A new default format leaves the text's formats alone; setText applies it.
  field.setDefaultTextFormat(sized(40));
  EXPECT_EQ(field.getTextFormat(0, 1).size, 28);
  field.setText(field.text());
  EXPECT_EQ(field.getTextFormat().size, 40);
  EXPECT_EQ(field.getTextFormat().bold, false);
  // Out-of-range indices are clamped, never trusted.
  field.setTextFormat(bold, 99, 200);
  field.setTextFormat(bold, 4, 2);
  EXPECT_EQ(field.getTextFormat().bold, false);
  EXPECT_EQ(field.getTextFormat(50, 60), field.defaultTextFormat());
}

TEST(TextFieldModel, HtmlTextReflectsTheFormatsOfTheText) {
  TextFieldModel field;
  field.setHtmlText(u"<font color=\"#17B3ED\"><b>粗</b></font>体");
  EXPECT_EQ(field.text(), u"粗体");
  EXPECT_EQ(field.getTextFormat(0, 1).bold, true);
  TextFormat italic;
  italic.italic = true;
  field.setTextFormat(italic, 1, 2);
  const std::u16string html = field.htmlText();
  EXPECT_NE(html.find(u"<b>粗</b>"), std::u16string::npos);
  EXPECT_NE(html.find(u"<i>体</i>"), std::u16string::npos);
  EXPECT_NE(html.find(u"#17B3ED"), std::u16string::npos);
  TextFieldModel copy;
  copy.setHtmlText(html);
  EXPECT_EQ(copy.getTextFormat(0, 1), field.getTextFormat(0, 1));
  EXPECT_EQ(copy.getTextFormat(1, 2), field.getTextFormat(1, 2));
  // Plain text set after HTML takes the default format whole.
  field.setText(u"<b>不是标签</b>");
  EXPECT_EQ(field.text(), u"<b>不是标签</b>");
  EXPECT_EQ(field.getTextFormat().bold, false);
}

TEST(TextFieldModel, WordWrapLinesFollowTheWidth) {
  TextFieldModel field;
  field.setDefaultTextFormat(sized(20));
  field.setMultiline(true);
  const std::u16string text =
      u"春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。Spring sleep, unaware of dawn.";
  field.setText(text);
  field.setWidth(300);
  EXPECT_EQ(field.numLines(), 1);  // no wrap: one long line
  EXPECT_GT(field.textWidth(), 300);
  field.setWordWrap(true);
  const int32_t wide = field.numLines();
  const double wideHeight = field.textHeight();
  EXPECT_GT(wide, 1);
  EXPECT_LE(field.textWidth(), field.areaWidth() + 0.5);
  field.setWidth(150);
  const int32_t narrow = field.numLines();
  EXPECT_GT(narrow, wide);
  EXPECT_NEAR(field.textHeight() / narrow, wideHeight / wide, 0.01);  // same line height
  field.setWidth(2000);
  EXPECT_EQ(field.numLines(), 1);
  // Line breaks always break.
  field.setText(u"一\n二\r\n三\n");
  EXPECT_EQ(field.numLines(), 4);
  EXPECT_EQ(field.getLineIndexOfChar(0), 0);
  EXPECT_EQ(field.getLineIndexOfChar(1), 0);  // a break belongs to the line it ends
  EXPECT_EQ(field.getLineIndexOfChar(2), 1);
  EXPECT_EQ(field.getLineIndexOfChar(5), 2);
  EXPECT_EQ(field.getLineIndexOfChar(7), -1);
  EXPECT_EQ(field.getLineIndexOfChar(-1), -1);
}

TEST(TextFieldModel, CharBoundariesAndIndexAtPointAgree) {
  TextFieldModel field;
  field.setDefaultTextFormat(sized(18));
  field.setMultiline(true);
  field.setWordWrap(true);
  field.setWidth(160);
  field.setHeight(400);
  const std::u16string text = u"Hi 你好 \U0001F600 world 中文字符换行测试\nx\U00020000y";
  field.setText(text);
  ASSERT_GT(field.numLines(), 2);
  double lastY = -1;
  for (int32_t i = 0; i < field.length(); ++i) {
    SCOPED_TRACE(i);
    const auto box = field.getCharBoundaries(i);
    ASSERT_TRUE(box.has_value());
    EXPECT_GE(box->y, lastY);  // lines go down
    lastY = box->y;
    if (text[i] == u'\n') {
      EXPECT_EQ(box->width, 0);
      continue;
    }
    // A space at which a line wraps takes no room at the line's end.
    if (text[i] == u' ' && box->width == 0) {
      EXPECT_NE(field.getLineIndexOfChar(i), field.getLineIndexOfChar(i + 1));
      continue;
    }
    EXPECT_GT(box->width, 0);
    const int32_t first = (text[i] >= 0xDC00 && text[i] <= 0xDFFF) ? i - 1 : i;
    const double cx = box->x + box->width / 2, cy = box->y + box->height / 2;
    EXPECT_EQ(field.getCharIndexAtPoint(cx, cy), first);
    EXPECT_EQ(field.getLineIndexAtPoint(cx, cy), field.getLineIndexOfChar(i));
    // A tap on a character's left half puts the caret before it, on its right half after
    // it; except after the last character of a wrapped line, which is the next line's start.
    EXPECT_EQ(field.caretIndexAtPoint(box->x + box->width * 0.2, cy), first);
    const int32_t after = first + (text[first] >= 0xD800 && text[first] <= 0xDBFF ? 2 : 1);
    const bool wrapsAfter = after < field.length() && text[after - 1] != u'\n' &&
                            field.getLineIndexOfChar(after) != field.getLineIndexOfChar(first);
    EXPECT_EQ(field.caretIndexAtPoint(box->x + box->width * 0.8, cy), wrapsAfter ? first : after);
  }
  EXPECT_FALSE(field.getCharBoundaries(field.length()).has_value());
  EXPECT_FALSE(field.getCharBoundaries(-1).has_value());
  EXPECT_EQ(field.getCharIndexAtPoint(-5, 10), -1);
  EXPECT_EQ(field.getCharIndexAtPoint(10, field.textHeight() + 20), -1);
  EXPECT_EQ(field.getLineIndexAtPoint(10, field.textHeight() + 20), -1);
  // Past the end of a line the caret goes to the line's end.
  EXPECT_EQ(field.caretIndexAtPoint(1000, field.getCharBoundaries(field.length() - 1)->y + 1),
            field.length());
}

TEST(TextFieldModel, AlignmentPlacesLinesInsideTheField) {
  TextFieldModel field;
  field.setWidth(300);
  field.setText(u"中文");
  const double left = field.getCharBoundaries(0)->x;
  EXPECT_DOUBLE_EQ(left, TextFieldModel::kGutter);
  const double width = field.textWidth();
  TextFormat f;
  f.align = TextFormatAlign::Center;
  field.setTextFormat(f);
  EXPECT_NEAR(field.getCharBoundaries(0)->x, TextFieldModel::kGutter + (296 - width) / 2, 0.01);
  f.align = TextFormatAlign::Right;
  f.rightMargin = 10;
  f.leftMargin = 6;
  field.setTextFormat(f);
  EXPECT_NEAR(field.getCharBoundaries(1)->x + field.getCharBoundaries(1)->width,
              300 - TextFieldModel::kGutter - 10, 0.01);
  EXPECT_DOUBLE_EQ(field.textWidth(), width);  // alignment and margins are not text width
}

TEST(TextFieldModel, PasswordFieldsMeasureTheMaskAndKeepTheText) {
  const std::u16string secret = u"ab中\U0001F600";  // four characters, five units
  TextFieldModel masked;
  masked.setDisplayAsPassword(true);
  masked.setText(secret);
  TextFieldModel stars;
  stars.setText(u"****");
  EXPECT_EQ(masked.text(), secret);
  EXPECT_EQ(masked.length(), 5);
  EXPECT_DOUBLE_EQ(masked.textWidth(), stars.textWidth());
  EXPECT_DOUBLE_EQ(masked.textHeight(), stars.textHeight());
  EXPECT_EQ(masked.getCharBoundaries(3), masked.getCharBoundaries(4));  // one mask for the pair
  EXPECT_DOUBLE_EQ(masked.getCharBoundaries(3)->width, stars.getCharBoundaries(3)->width);
  masked.setDisplayAsPassword(false);
  EXPECT_GT(masked.textWidth(), stars.textWidth());
}

TEST(TextFieldModel, ScrollPositionsStayInRangeAndMoveTheText) {
  TextFieldModel field;
  field.setMultiline(true);
  field.setWidth(200);
  std::u16string text;
  for (int i = 0; i < 10; ++i) text += u"第" + std::u16string(1, char16_t(u'0' + i)) + u"行\n";
  text += u"末行";
  field.setText(text);
  const double lineHeight = field.getCharBoundaries(0)->height;
  field.setHeight(TextFieldModel::kGutter * 2 + lineHeight * 3.5);  // three whole lines
  EXPECT_EQ(field.numLines(), 11);
  EXPECT_EQ(field.maxScrollV(), 9);
  EXPECT_EQ(field.bottomScrollV(), 3);
  field.setScrollV(100);
  EXPECT_EQ(field.scrollV(), 9);
  field.setScrollV(-3);
  EXPECT_EQ(field.scrollV(), 1);
  field.setScrollV(4);
  EXPECT_EQ(field.bottomScrollV(), 6);
  // Hit tests and boundaries follow the scrolled text.
  const auto line4 = field.getCharBoundaries(12);  // first character of the fourth line
  EXPECT_NEAR(line4->y, TextFieldModel::kGutter, 0.01);
  EXPECT_EQ(field.getCharIndexAtPoint(line4->x + 1, line4->y + 1), 12);
  // Shortening the text pulls the scroll position back.
  field.setText(u"一行");
  EXPECT_EQ(field.scrollV(), 1);
  EXPECT_EQ(field.maxScrollV(), 1);

  TextFieldModel single;
  single.setWidth(60);
  single.setText(u"一行放不下的很长很长的文字");
  EXPECT_GT(single.maxScrollH(), 0);
  single.setScrollH(1e9);
  EXPECT_EQ(single.scrollH(), single.maxScrollH());
  single.setScrollH(std::nan(""));
  EXPECT_EQ(single.scrollH(), 0);
  single.setSelection(single.length(), single.length());
  single.scrollToCaret();
  EXPECT_EQ(single.scrollH(), single.maxScrollH());
  const TextRect caret = single.caretBounds();
  EXPECT_LE(caret.x, 60);
  EXPECT_GE(caret.x, 0);
}

TEST(TextFieldModel, LinksAreFoundUnderThePoint) {
  TextFieldModel field;
  field.setWidth(400);
  field.setHtmlText(u"我已经阅读并同意<a href=\"event:服务协议\">《用户服务协议》</a>");
  const auto inLink = field.getCharBoundaries(10);
  const auto before = field.getCharBoundaries(2);
  EXPECT_EQ(field.linkAtPoint(inLink->x + 2, inLink->y + 2), u"event:服务协议");
  EXPECT_FALSE(field.linkAtPoint(before->x + 2, before->y + 2).has_value());
  EXPECT_FALSE(field.linkAtPoint(390, 5).has_value());  // past the end of the text
}

TEST(TextFieldModel, EmptyFieldsHaveOneLineOfTheDefaultSize) {
  TextFieldModel small, large;
  large.setDefaultTextFormat(sized(40));
  EXPECT_EQ(small.textWidth(), 0);
  EXPECT_EQ(small.numLines(), 1);
  EXPECT_GT(small.textHeight(), 12);
  EXPECT_GT(large.textHeight(), 2.5 * small.textHeight());
  EXPECT_EQ(large.caretBounds().height, large.textHeight());
  // Sizes that make no sense are drawn at a sane size and never crash.
  large.setDefaultTextFormat(sized(std::nan("")));
  large.setText(u"x");
  EXPECT_GT(large.textHeight(), 0);
  large.setDefaultTextFormat(sized(1e12));
  large.setText(u"x");
  EXPECT_LT(large.textHeight(), 2000);
  TextFormat bad;
  bad.leftMargin = std::nan("");
  bad.leading = HUGE_VAL;
  bad.rightMargin = -5;
  bad.size = -3;
  large.setTextFormat(bad);
  const TextFormat kept = large.getTextFormat();
  EXPECT_EQ(kept.leftMargin, 0);
  EXPECT_EQ(kept.leading, 0);
  EXPECT_EQ(kept.rightMargin, 0);
  EXPECT_EQ(kept.size, 1e12);
  EXPECT_TRUE(std::isfinite(large.getCharBoundaries(0)->x));
}

}  // namespace
