/*
 * Checks that PNG encoding and decoding lose nothing, including alpha and the colour under
 * transparent pixels. Round trips use a gradient and random noise, while the grey test writes its
 * file with libpng directly, to cover a layout without colour or alpha channels. Unlike the JPEG
 * tests, pixels must match exactly.
 */
#include "platform/image/PngCodec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>

#include "platform/image/Pictures.h"

using namespace orvo::platform::image;

namespace {

// The sizes are checked first so that the loops never read outside b. A failed ASSERT here leaves
// only this helper, not the test that called it.
void expectSamePixels(const Bitmap& a, const Bitmap& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << "at " << x << "," << y;
}

TEST(PngCodec, RoundTripKeepsEveryPixelAndAlphaExactly) {
  // The gradient that is not opaque has a row with alpha 0, and its colour bits have to survive
  // too.
  for (bool opaque : {false, true}) {
    const Bitmap original = pictures::gradient(37, 23, opaque);
    const Encoded png = PngCodec::encode(original);
    ASSERT_TRUE(png.ok) << png.error;
    const Decoded back = PngCodec::decode(png.bytes);
    ASSERT_TRUE(back.ok) << back.error;
    expectSamePixels(original, back.bitmap);
  }
}

TEST(PngCodec, IncompressibleNoiseStillEncodesWhole) {
  // Noise compresses to more than the first guess of the output size.
  Bitmap noise(64, 64);
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (uint32_t& p : noise.pixels()) p = random();
  const Encoded png = PngCodec::encode(noise);
  ASSERT_TRUE(png.ok) << png.error;
  const Decoded back = PngCodec::decode(png.bytes);
  ASSERT_TRUE(back.ok) << back.error;
  expectSamePixels(noise, back.bitmap);
}

TEST(PngCodec, GreyPicturesBecomeOpaqueArgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 1;
  image.format = PNG_FORMAT_GRAY;
  const uint8_t grey[] = {0, 128, 255};
  png_alloc_size_t size = 0;
  // The first call only measures, and the second fills a buffer of that size. This one is a macro
  // that takes image and size by name, hence no address operators. A row stride of 0 means tightly
  // packed rows.
  ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, grey, 0, nullptr));
  std::vector<uint8_t> bytes(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, grey, 0, nullptr));

  const Decoded d = PngCodec::decode(bytes);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.bitmap.pixel(0, 0), 0xFF000000u);
  // Grey 128 is 0x80 and is copied into red, green and blue, with alpha set to 0xFF.
  EXPECT_EQ(d.bitmap.pixel(1, 0), 0xFF808080u);
  EXPECT_EQ(d.bitmap.pixel(2, 0), 0xFFFFFFFFu);
}

TEST(PngCodec, EmptyBitmapIsRefused) {
  const Encoded e = PngCodec::encode(Bitmap());
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(e.bytes.empty());
  EXPECT_FALSE(e.error.empty());
}

}  // namespace
