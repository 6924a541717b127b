/*
 * Splits packed colours into three channels held as doubles, computes on each channel alone and
 * packs the results again; the text conversions go between such numbers and hexadecimal digits.
 * Fractions survive until the packing step, which drops them. No state is kept between calls.
 */
#include "framework/tools/ColorUtil.h"

#include <algorithm>
#include <cmath>

#include "framework/tools/MathUtil.h"
#include "platform/value/NumberText.h"

namespace orvo::framework::tools {

namespace {

struct Channels {
  double r, g, b;
};

Channels channels(uint32_t rgb) {
  return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
}

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

// A channel value cut to a whole number as 32-bit arithmetic would take it (wrapping).
uint32_t cut(double v) { return platform::value::toUint32(v); }

uint32_t assemble(double r, double g, double b) { return (cut(r) << 16) | (cut(g) << 8) | cut(b); }

}  // namespace

uint32_t ColorUtil::plus(uint32_t rgb1, double a1, uint32_t rgb2, double a2) {
  a1 = finiteOrZero(a1);
  a2 = finiteOrZero(a2);
  Channels c1 = channels(rgb1), c2 = channels(rgb2);
  return assemble(c1.r * a1 + c2.r * a2, c1.g * a1 + c2.g * a2, c1.b * a1 + c2.b * a2);
}

uint32_t ColorUtil::adjustBrightness(uint32_t rgb, double brite) {
  brite = finiteOrZero(brite);
  Channels c = channels(rgb);
  auto adjust = [brite](double v) { return std::clamp(v + brite, 0.0, 255.0); };
  return assemble(adjust(c.r), adjust(c.g), adjust(c.b));
}

uint32_t ColorUtil::adjustBrightness2(uint32_t rgb, double brite) {
  brite = std::clamp(finiteOrZero(brite), -100.0, 100.0);
  if (brite == 0) return rgb;
  Channels c = channels(rgb);
  auto adjust = [brite](double v) {
    // For a channel of 100, a brite of -50 gives 50, and 50 gives 100 + 155 * 50 / 100 = 177.5,
    // packed as 177.
    return brite < 0 ? v * (100 + brite) / 100 : std::min(255.0, v + (255 - v) * brite / 100);
  };
  return assemble(adjust(c.r), adjust(c.g), adjust(c.b));
}

uint32_t ColorUtil::rgbMultiply(uint32_t rgb1, uint32_t rgb2) {
  Channels c1 = channels(rgb1), c2 = channels(rgb2);
  // Dividing by 255 makes white neutral (c * 255 / 255 = c) and lets black give 0.
  return assemble(c1.r * c2.r / 255, c1.g * c2.g / 255, c1.b * c2.b / 255);
}

uint32_t ColorUtil::HEXToUint(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  if (lower.rfind(u"0x", 0) != 0) lower.insert(0, u"0x");
  return platform::value::toUint32(platform::value::stringToNumber(lower));
}

std::u16string ColorUtil::RGBToHEX(uint32_t b) {
  std::u16string digits = MathUtil::byteToHEX(b);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), u'0');
  return u"0x" + digits;
}

std::u16string ColorUtil::ARGBToHEX(uint32_t b) {
  std::u16string text = RGBToHEX(b);
  // The count leaves out "0x". Seven digits already hold an alpha below 16 and lack just its
  // leading zero: 0x1FF0000 becomes 0x01FF0000.
  const size_t digits = text.size() - 2;
  if (digits == 6)
    text.insert(2, u"FF");
  else if (digits == 7)
    text.insert(2, u"0");
  return text;
}

}  // namespace orvo::framework::tools
