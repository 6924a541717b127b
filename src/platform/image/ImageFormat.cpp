/*
 * Recognises PNG and JPEG data by its first bytes and gives the MIME type for a format.
 */
#include "platform/image/ImageFormat.h"

#include <algorithm>
#include <array>

namespace orvo::platform::image {

ImageFormat sniffFormat(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::array<uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
  // The length is tested first, since std::equal may read as many bytes as the signature has;
  // shorter input ends as Unknown.
  if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin()))
    return ImageFormat::Png;
  if (bytes.size() >= kJpeg.size() && std::equal(kJpeg.begin(), kJpeg.end(), bytes.begin()))
    return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

std::string_view contentType(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png:
      return "image/png";
    case ImageFormat::Jpeg:
      return "image/jpeg";
    case ImageFormat::Unknown:
      break;
  }
  return "application/octet-stream";
}

}  // namespace orvo::platform::image
