#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvo::platform::image {

enum class ImageFormat { Unknown, Png, Jpeg };

// The format named by the file's leading signature bytes (never by a file name).
ImageFormat sniffFormat(std::span<const uint8_t> bytes);

// The MIME type of a format; "application/octet-stream" for Unknown.
std::string_view contentType(ImageFormat format);

}  // namespace orvo::platform::image
