/*
 * Routes pictures to the PNG or JPEG codec, by the leading bytes when decoding and by the caller's
 * choice when encoding.
 */
#include "platform/image/ImageCodec.h"

#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"

namespace orvo::platform::image {

Decoded ImageCodec::decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  switch (sniffFormat(bytes)) {
    case ImageFormat::Png:
      return PngCodec::decode(bytes, limits);
    case ImageFormat::Jpeg:
      return JpegCodec::decode(bytes, limits);
    case ImageFormat::Unknown:
      break;
  }
  // Reached only for Unknown, which is also what empty input gives; the message tells the two
  // cases apart.
  Decoded d;
  d.error = bytes.empty() ? "picture data is empty" : "not a PNG or JPEG picture";
  return d;
}

Encoded ImageCodec::encode(const Bitmap& bitmap, ImageFormat format, int jpegQuality) {
  switch (format) {
    case ImageFormat::Png:
      return PngCodec::encode(bitmap);
    case ImageFormat::Jpeg:
      return JpegCodec::encode(bitmap, jpegQuality);
    case ImageFormat::Unknown:
      break;
  }
  // An Unknown format ends here with ok still false, rather than falling back to one of the
  // codecs.
  Encoded e;
  e.error = "no encoder for an unknown format";
  return e;
}

Encoded ImageCodec::encodePng(const Bitmap& bitmap) { return PngCodec::encode(bitmap); }

Encoded ImageCodec::encodeJpeg(const Bitmap& bitmap, int quality) {
  return JpegCodec::encode(bitmap, quality);
}

}  // namespace orvo::platform::image
