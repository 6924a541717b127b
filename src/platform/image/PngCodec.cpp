/*
 * Converts between PNG bytes and a Bitmap through one libpng png_image per call. Both directions
 * set the struct's version, hand it to a guard that frees it on each way out, choose the pixel
 * format and let libpng do the conversion. Only a completed read or write sets ok; the other paths
 * return a result that carries an error text.
 */
#include "platform/image/PngCodec.h"

#include <png.h>

#include <bit>
#include <string>
#include <vector>

namespace orvo::platform::image {

namespace {

// The simplified format whose byte order in memory matches a native 0xAARRGGBB word.
constexpr png_uint_32 kNativeArgb =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Frees libpng's state however the read or write ends.
class ImageGuard {
 public:
  // The guard only refers to the image, so the image must be declared first and outlive it.
  // Freeing an image that libpng never opened, as with empty input, does nothing.
  explicit ImageGuard(png_image& image) : image_(image) {}
  ~ImageGuard() { png_image_free(&image_); }
  ImageGuard(const ImageGuard&) = delete;
  ImageGuard& operator=(const ImageGuard&) = delete;

 private:
  png_image& image_;
};

std::string failure(const char* what, const png_image& image) {
  std::string text = what;
  if (image.message[0] != '\0') {
    text += ": ";
    text += image.message;
  }
  return text;
}

Decoded decodeFailure(std::string error) {
  Decoded d;
  d.error = std::move(error);
  return d;
}

}  // namespace

Decoded PngCodec::decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ImageGuard guard(image);
  if (bytes.empty()) return decodeFailure("PNG data is empty");
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return decodeFailure(failure("PNG header unreadable", image));
  if (!limits.allows(image.width, image.height)) {
    return decodeFailure("PNG size " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + " is beyond the limits");
  }
  // Set after the header is read, this replaces the file's own format and so makes libpng convert
  // to it.
  image.format = kNativeArgb;
  Decoded d;
  d.bitmap = Bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
  // Stride 0 means tightly packed rows, so the bitmap's pixels must be contiguous. No background
  // colour is needed because the format keeps alpha.
  if (!png_image_finish_read(&image, nullptr, d.bitmap.pixels().data(), 0, nullptr))
    return decodeFailure(failure("PNG data corrupt or truncated", image));
  d.ok = true;
  return d;
}

Encoded PngCodec::encode(const Bitmap& bitmap) {
  Encoded e;
  if (bitmap.empty()) {
    e.error = "cannot encode an empty bitmap";
    return e;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width());
  image.height = static_cast<png_uint_32>(bitmap.height());
  ImageGuard guard(image);

  // Opaque pictures go out as RGB: a quarter smaller before compression.
  std::vector<uint8_t> rgb;
  // This may end up pointing into `rgb`, which therefore has to live until the write is over.
  const void* pixels = bitmap.pixels().data();
  if (bitmap.isOpaque()) {
    image.format = PNG_FORMAT_RGB;
    rgb.reserve(bitmap.pixels().size() * 3);
    for (uint32_t p : bitmap.pixels()) {
      rgb.push_back(static_cast<uint8_t>(redOf(p)));
      rgb.push_back(static_cast<uint8_t>(greenOf(p)));
      rgb.push_back(static_cast<uint8_t>(blueOf(p)));
    }
    pixels = rgb.data();
  } else {
    image.format = kNativeArgb;
  }

  // A first guess at the compressed size; libpng tells the size it needs when that is short.
  png_alloc_size_t size = PNG_IMAGE_SIZE(image) / 2 + 1024;
  // An opaque 100x100 picture starts with 30000 / 2 + 1024 = 16024 bytes. If libpng needs 20000,
  // the first write fails with `written` at 20000 and the second gets that much room.
  for (int attempt = 0; attempt < 2; ++attempt) {
    e.bytes.resize(size);
    png_alloc_size_t written = size;
    if (png_image_write_to_memory(&image, e.bytes.data(), &written, 0, pixels, 0, nullptr)) {
      e.bytes.resize(written);
      e.ok = true;
      return e;
    }
    if (written <= size) break;  // a real failure, not a short buffer
    size = written;
    // Clears the first attempt's outcome so that a final error text describes the last one.
    image.warning_or_error = 0;
    image.message[0] = '\0';
  }
  e.bytes.clear();
  e.error = failure("PNG encoding failed", image);
  return e;
}

}  // namespace orvo::platform::image
