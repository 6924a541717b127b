#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvo::framework::tools {

// Static arithmetic on 24-bit colours (0xRRGGBB, three 8-bit channels) and their hexadecimal
// texts. Channel results are cut to whole numbers (fractions dropped); an argument that is not
// a finite number counts as 0.
class ColorUtil {
 public:
  ColorUtil() = delete;

  // Per channel c1 * a1 + c2 * a2, not clamped: weights summing to at most 1 keep each
  // channel within 0..255; beyond that a channel runs into its neighbour's bits.
  static uint32_t plus(uint32_t rgb1, double a1, uint32_t rgb2, double a2);
  // Adds `brite` to each channel, clamped to 0..255.
  static uint32_t adjustBrightness(uint32_t rgb, double brite);
  // `brite` is a percentage from -100 (black) to 100 (white); values beyond are taken as the
  // nearer end. Negative: each channel * (100 + brite) / 100; positive: each channel +
  // (255 - channel) * brite / 100; 0 gives the colour unchanged.
  static uint32_t adjustBrightness2(uint32_t rgb, double brite);
  // Per channel c1 * c2 / 255.
  static uint32_t rgbMultiply(uint32_t rgb1, uint32_t rgb2);

  // The text read as a hexadecimal number after lower-casing it and putting "0x" in front
  // unless it begins with "0x" ("FF00FF" and "0xff00ff" both give 0xFF00FF); 0 for a text
  // that is not hexadecimal. Values beyond 32 bits wrap.
  static uint32_t HEXToUint(std::u16string_view text);
  // "0x" and the upper-case hexadecimal digits, padded with zeros to six (255 gives
  // "0x0000FF"); more digits are all kept.
  static std::u16string RGBToHEX(uint32_t b);
  // RGBToHEX with an opaque alpha put in front of a six-digit colour ("0xFF0000FF" for 255)
  // and a "0" in front of seven digits; eight digits stay as they are.
  static std::u16string ARGBToHEX(uint32_t b);
};

}  // namespace orvo::framework::tools
