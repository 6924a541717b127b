/*
 * Tests the layer that picks a codec from the first bytes of a picture, and how it handles damaged
 * or oversized input. Valid pictures are encoded from a generated gradient, then cut, altered or
 * given a false size to make the bad ones. Each bad input must come back with ok false, an empty
 * bitmap and an error text that tells whether the size limits or a particular decoder refused it.
 */
#include "platform/image/ImageCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image/Pictures.h"

using namespace orvo::platform::image;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes pngOf(const Bitmap& b) { return ImageCodec::encodePng(b).bytes; }
Bytes jpegOf(const Bitmap& b) { return ImageCodec::encodeJpeg(b, 80).bytes; }

// Takes its argument by value, so the original stays whole for the next case. keep must not exceed
// the size, or resize() would add zero bytes instead of cutting.
Bytes cut(Bytes b, size_t keep) {
  b.resize(keep);
  return b;
}

TEST(ImageCodec, FormatIsTakenFromTheSignature) {
  const Bitmap b = pictures::gradient(10, 6, false);
  const Bytes png = pngOf(b);
  const Bytes jpeg = jpegOf(b);
  EXPECT_EQ(sniffFormat(png), ImageFormat::Png);
  EXPECT_EQ(sniffFormat(jpeg), ImageFormat::Jpeg);
  EXPECT_EQ(contentType(sniffFormat(png)), "image/png");
  EXPECT_EQ(contentType(sniffFormat(jpeg)), "image/jpeg");
  for (const Bytes* bytes : {&png, &jpeg}) {
    const Decoded d = ImageCodec::decode(*bytes);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.bitmap.width(), 10);
    EXPECT_EQ(d.bitmap.height(), 6);
  }
  // A genuine signature of a format that is not supported: it must be reported as Unknown and
  // refused before either decoder runs.
  const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  EXPECT_EQ(sniffFormat(gif), ImageFormat::Unknown);
  const Decoded d = ImageCodec::decode(gif);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.error, "not a PNG or JPEG picture");
}

TEST(ImageCodec, EncodesByFormatAndRefusesUnknown) {
  const Bitmap b = pictures::gradient(8, 8, true);
  EXPECT_EQ(sniffFormat(ImageCodec::encode(b, ImageFormat::Png).bytes), ImageFormat::Png);
  EXPECT_EQ(sniffFormat(ImageCodec::encode(b, ImageFormat::Jpeg, 50).bytes), ImageFormat::Jpeg);
  EXPECT_FALSE(ImageCodec::encode(b, ImageFormat::Unknown).ok);
}

TEST(ImageCodec, HostileBytesGiveAnErrorAndNoPixels) {
  const Bitmap b = pictures::gradient(64, 48, true);
  const Bytes png = pngOf(b);
  const Bytes jpeg = jpegOf(b);

  Bytes pngBadCrc = png;
  pngBadCrc[png.size() / 2] ^= 0x5A;  // inside IDAT: its checksum no longer matches
  Bytes jpegEndsMidScan = jpeg;
  // Unlike the cut files, this one keeps its full length. The decoder meets an end marker early
  // instead of running out of bytes, which is a different path to missing rows.
  jpegEndsMidScan[jpeg.size() * 3 / 4] = 0xFF;
  jpegEndsMidScan[jpeg.size() * 3 / 4 + 1] = 0xD9;  // end-of-image marker inside the scan
  Bytes jpegGarbage{0xFF, 0xD8, 0xFF};
  // The bytes follow a fixed formula (11, 48, 85 and so on, wrapping at 256), so each run sees the
  // same garbage. The three bytes in front make sure it is sent to the JPEG decoder.
  for (int i = 0; i < 200; ++i) jpegGarbage.push_back(static_cast<uint8_t>(i * 37 + 11));

  // errorPart is a fragment of the expected message. "limits" means the claimed size was refused,
  // while "PNG" or "JPEG" means that decoder found the data bad. The 4096 x 4097 case has both
  // sides below 8191 but 16,781,312 pixels, so it tests the pixel limit apart from the side limit.
  // Cutting two bytes from the JPEG removes just its end marker.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* errorPart;
  } cases[] = {
      {"empty", {}, "empty"},
      {"PNG signature only", cut(png, 8), "PNG"},
      {"JPEG start marker only", cut(jpeg, 3), "JPEG"},
      {"PNG cut in half", cut(png, png.size() / 2), "PNG"},
      {"PNG cut just before its end", cut(png, png.size() - 20), "PNG"},
      {"JPEG cut in half", cut(jpeg, jpeg.size() / 2), "JPEG"},
      {"JPEG without its last bytes", cut(jpeg, jpeg.size() - 2), "JPEG"},
      {"PNG with a bad data checksum", pngBadCrc, "PNG"},
      {"JPEG ending inside its scan", jpegEndsMidScan, "JPEG"},
      {"JPEG signature then garbage", jpegGarbage, "JPEG"},
      {"PNG claiming 100000 x 100000", pictures::pngClaiming(100000, 100000), "limits"},
      {"PNG claiming a side above 8191", pictures::pngClaiming(8192, 1), "limits"},
      {"PNG claiming 4096 x 4097 (too many pixels)", pictures::pngClaiming(4096, 4097), "limits"},
      {"PNG claiming 0 x 0", pictures::pngClaiming(0, 0), "PNG"},
      {"PNG claiming more data than it has", pictures::pngClaiming(640, 480), "PNG"},
      {"JPEG claiming 60000 x 60000", pictures::withJpegSize(jpeg, 60000, 60000), "limits"},
      {"JPEG claiming a side above 8191", pictures::withJpegSize(jpeg, 9000, 8), "limits"},
      {"JPEG claiming more data than it has", pictures::withJpegSize(jpeg, 640, 480), "JPEG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = ImageCodec::decode(c.bytes);
    EXPECT_FALSE(d.ok);
    // No half-decoded rows may escape: a caller that forgets to check ok still gets nothing to
    // draw.
    EXPECT_TRUE(d.bitmap.empty());
    EXPECT_NE(d.error.find(c.errorPart), std::string::npos) << d.error;
  }
}

TEST(ImageCodec, CallerLimitsTightenTheBuiltInOnes) {
  const Bitmap b = pictures::gradient(64, 16, true);
  // The picture is 64 x 16. A maxSide of 32 refuses it for its width, and a maxPixels of 1000
  // refuses it for its 1024 pixels, so each limit is shown to work with the other left at its
  // default.
  DecodeLimits narrow;
  narrow.maxSide = 32;
  DecodeLimits few;
  few.maxPixels = 1000;
  for (const Bytes& bytes : {pngOf(b), jpegOf(b)}) {
    EXPECT_TRUE(ImageCodec::decode(bytes).ok);
    EXPECT_FALSE(ImageCodec::decode(bytes, narrow).ok);
    EXPECT_FALSE(ImageCodec::decode(bytes, few).ok);
  }
}

}  // namespace
