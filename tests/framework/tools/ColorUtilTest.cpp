/*
 * Holds ColorUtil to fixed results for brightening, mixing and multiplying packed 0xRRGGBB
 * colours, and for turning colours into hexadecimal text and back. Inputs and expected results sit
 * side by side in tables. The arithmetic and the text writers run while their table is being
 * initialised and a loop then compares the stored results, whereas HEXToUint is called from its
 * loop. A failed comparison names its case and the loop goes on.
 */
#include "framework/tools/ColorUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/value/Utf.h"

using orvo::framework::tools::ColorUtil;
using orvo::platform::value::toUtf8;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Channel results are cut to whole numbers, not rounded: half of 0xBB (187) is 93.5 and gives 0x5D
// (93). In the "weights" case of plus, red is 200 * 0.25 + 50 * 0.75 = 87.5, which becomes 0x57
// (87).
TEST(ColorUtil, ChannelArithmetic) {
  struct Case {
    const char* what;
    uint32_t got;
    uint32_t expected;
  } cases[] = {
      // adjustBrightness2: a percentage towards black or white.
      {"darken the default border colour by half", ColorUtil::adjustBrightness2(0xBBBBBB, -50),
       0x5D5D5D},
      {"lighten black by half", ColorUtil::adjustBrightness2(0x000000, 50), 0x7F7F7F},
      {"0 leaves the colour", ColorUtil::adjustBrightness2(0x123456, 0), 0x123456},
      {"per channel", ColorUtil::adjustBrightness2(0xFF8000, -50), 0x7F4000},
      {"full white", ColorUtil::adjustBrightness2(0x123456, 100), 0xFFFFFF},
      {"beyond -100 is black", ColorUtil::adjustBrightness2(0x123456, -250), 0x000000},
      {"beyond 100 is white", ColorUtil::adjustBrightness2(0x123456, 400), 0xFFFFFF},
      {"NaN leaves the colour", ColorUtil::adjustBrightness2(0x123456, kNaN), 0x123456},
      // adjustBrightness: an offset per channel, clamped.
      {"brighten to white", ColorUtil::adjustBrightness(0xF0F0F0, 32), 0xFFFFFF},
      {"darken to black", ColorUtil::adjustBrightness(0x101010, -32), 0x000000},
      {"each channel clamps alone", ColorUtil::adjustBrightness(0xF01008, 16), 0xFF2018},
      {"fractions dropped", ColorUtil::adjustBrightness(0x000000, 1.9), 0x010101},
      {"infinity counts as 0",
       ColorUtil::adjustBrightness(0x405060, std::numeric_limits<double>::infinity()), 0x405060},
      // plus: a weighted sum per channel.
      {"half and half", ColorUtil::plus(0xFF0000, 0.5, 0x0000FF, 0.5), 0x7F007F},
      {"weights", ColorUtil::plus(0xC86432, 0.25, 0x3264C8, 0.75), 0x5764A2},
      {"NaN weight counts as 0", ColorUtil::plus(0x102030, kNaN, 0x102030, 1), 0x102030},
      // rgbMultiply.
      {"white is neutral", ColorUtil::rgbMultiply(0x8040C0, 0xFFFFFF), 0x8040C0},
      {"black is black", ColorUtil::rgbMultiply(0x8040C0, 0x000000), 0x000000},
      {"per channel", ColorUtil::rgbMultiply(0x808080, 0xFF8000), 0x804000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// ARGBToHEX pads by the size of the number: 255 fits in six digits and gets an opaque FF in front,
// but 0x1234567 has a seventh digit, which counts as alpha, so it gains just a zero.
TEST(ColorUtil, HexadecimalTexts) {
  struct Case {
    const char* what;
    std::u16string got;
    std::u16string expected;
  } cases[] = {
      {"padded to six digits", ColorUtil::RGBToHEX(255), u"0x0000FF"},
      {"upper case", ColorUtil::RGBToHEX(0xabcdef), u"0xABCDEF"},
      {"zero", ColorUtil::RGBToHEX(0), u"0x000000"},
      {"more than six digits kept", ColorUtil::RGBToHEX(0x1234567), u"0x1234567"},
      {"opaque alpha before six digits", ColorUtil::ARGBToHEX(255), u"0xFF0000FF"},
      {"a zero before seven digits", ColorUtil::ARGBToHEX(0x1234567), u"0x01234567"},
      {"eight digits as they are", ColorUtil::ARGBToHEX(0x80FF0000), u"0x80FF0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(toUtf8(c.got), toUtf8(c.expected)) << c.what;

  // A 0x or 0X prefix is skipped, while a leading # or minus sign makes the text unreadable.
  // Unreadable text gives 0, the same result as black.
  struct Read {
    std::u16string text;
    uint32_t expected;
  } reads[] = {
      {u"FF00FF", 0xFF00FF},
      {u"0xff00ff", 0xFF00FF},
      {u"0XFF00FF", 0xFF00FF},
      {u"abc", 0xABC},
      {u"80ff0000", 0x80FF0000},
      {u"1ffffffff", 0xFFFFFFFF},
      {u"xyz", 0},
      {u"", 0},
      {u"0x", 0},
      {u"#FF00FF", 0},
      {u"-ff", 0},
      {u"红色", 0},
  };
  for (const Read& r : reads) EXPECT_EQ(ColorUtil::HEXToUint(r.text), r.expected) << toUtf8(r.text);
}

}  // namespace
