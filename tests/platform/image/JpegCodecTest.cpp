/*
 * Checks JPEG decoding across colour models and scan layouts, then encoding: size, colours,
 * quality range and transparency. Decoder input comes straight from libjpeg through flatJpeg(), so
 * a mistake shared by this encoder and decoder cannot cancel itself out there. Since JPEG loses
 * detail, colours are compared within a tolerance, at points away from colour edges.
 */
#include "platform/image/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/image/Pictures.h"

using namespace orvo::platform::image;
using pictures::JpegKind;

namespace {

// JPEG is lossy: channels are compared within a tolerance.
void expectNear(uint32_t actual, uint32_t expected, int tolerance) {
  // The casts come before the subtraction because unsigned values would wrap: 10 - 20 has to give
  // -10, not a huge number.
  auto near = [&](uint32_t a, uint32_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
  EXPECT_TRUE(near(alphaOf(actual), alphaOf(expected)) && near(redOf(actual), redOf(expected)) &&
              near(greenOf(actual), greenOf(expected)) && near(blueOf(actual), blueOf(expected)))
      << std::hex << "actual 0x" << actual << ", expected about 0x" << expected;
}

TEST(JpegCodec, DecodesEveryColourModelAndScanLayout) {
  // All cases encode the same colour, red 0xC8, green 0x3C, blue 0x14. The grey file stores the
  // red value alone, so 0xC8 comes back in all three channels.
  struct Case {
    const char* name;
    JpegKind kind;
    uint32_t expected;
  } cases[] = {
      {"baseline YCbCr", JpegKind::Baseline, 0xFFC83C14},
      {"progressive", JpegKind::Progressive, 0xFFC83C14},
      {"grey", JpegKind::Grey, 0xFFC8C8C8},
      {"CMYK with Adobe marker (inverted)", JpegKind::AdobeCmyk, 0xFFC83C14},
      {"CMYK without Adobe marker", JpegKind::PlainCmyk, 0xFFC83C14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = pictures::flatJpeg(c.kind, 20, 12, 0xC8, 0x3C, 0x14);
    const Decoded d = JpegCodec::decode(bytes);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.bitmap.width(), 20);
    EXPECT_EQ(d.bitmap.height(), 12);
    expectNear(d.bitmap.pixel(0, 0), c.expected, 4);
    // 20 x 12 is not a multiple of the 8-pixel block size, so the last pixel lies in a block that
    // was padded. Checking it catches errors at the right and bottom edges.
    expectNear(d.bitmap.pixel(19, 11), c.expected, 4);
  }
}

TEST(JpegCodec, EncodedPictureDecodesToTheSameSizeAndColours) {
  Bitmap b(40, 30, 0xFF2060A0);
  for (int y = 0; y < 30; ++y)
    for (int x = 20; x < 40; ++x) b.setPixel(x, y, 0xFFF0E010);
  const Encoded jpeg = JpegCodec::encode(b, 90);
  ASSERT_TRUE(jpeg.ok) << jpeg.error;
  const Decoded d = JpegCodec::decode(jpeg.bytes);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.bitmap.width(), 40);
  EXPECT_EQ(d.bitmap.height(), 30);
  // The colours meet at x = 20, where compression smears them. Samples at 5 and 34 are far enough
  // away to keep their own colour.
  expectNear(d.bitmap.pixel(5, 15), 0xFF2060A0, 6);
  expectNear(d.bitmap.pixel(34, 15), 0xFFF0E010, 6);
}

TEST(JpegCodec, LowerQualityGivesSmallerFilesAndOutOfRangeQualityIsClamped) {
  const Bitmap b = pictures::gradient(96, 96, true);
  const Encoded low = JpegCodec::encode(b, 10);
  const Encoded high = JpegCodec::encode(b, 95);
  ASSERT_TRUE(low.ok && high.ok);
  EXPECT_LT(low.bytes.size(), high.bytes.size());
  // Quality is clamped to 1..100: -5 must act as 1 and 1000 as 100. Comparing the whole output
  // also relies on the encoder giving the same bytes for the same input.
  EXPECT_EQ(JpegCodec::encode(b, -5).bytes, JpegCodec::encode(b, 1).bytes);
  EXPECT_EQ(JpegCodec::encode(b, 1000).bytes, JpegCodec::encode(b, 100).bytes);
}

TEST(JpegCodec, TranslucentPixelsAreComposedOverWhite) {
  Bitmap b(16, 8, 0x00000000);  // transparent black
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) b.setPixel(x, y, 0x80FF0000);  // half-transparent red
  const Encoded jpeg = JpegCodec::encode(b, 95);
  ASSERT_TRUE(jpeg.ok) << jpeg.error;
  const Decoded d = JpegCodec::decode(jpeg.bytes);
  ASSERT_TRUE(d.ok) << d.error;
  expectNear(d.bitmap.pixel(2, 4), 0xFFFFFFFF, 6);
  // JPEG has no alpha, so pixels are blended with white. Alpha 0x80 is 128 of 255, so red stays
  // 255 while green and blue become 255 - 128 = 127, or 0x7F. The fully transparent half turns
  // white, not black.
  expectNear(d.bitmap.pixel(13, 4), 0xFFFF7F7F, 8);
}

TEST(JpegCodec, EmptyBitmapIsRefused) {
  const Encoded e = JpegCodec::encode(Bitmap(), 80);
  EXPECT_FALSE(e.ok);
  EXPECT_FALSE(e.error.empty());
}

}  // namespace
