#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/Bitmap.h"

// Pictures made for the image tests.
namespace pictures {

// Smooth colour ramps with alpha varying across the rows (alpha 0 included), so a codec that
// drops a channel or swaps two shows it.
orvo::platform::image::Bitmap gradient(int width, int height, bool opaque);

// A well-formed PNG header claiming width x height (8-bit RGBA) followed by a few bytes of
// image data, far fewer than the size needs.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height);

// Replaces the size in a JPEG's first frame header; the data after it still describes the
// real size.
std::vector<uint8_t> withJpegSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height);

enum class JpegKind { Baseline, Progressive, Grey, AdobeCmyk, PlainCmyk };
// A width x height JPEG in one flat colour (given as RGB) written straight through libjpeg,
// in the colour model and scan layout of `kind`.
std::vector<uint8_t> flatJpeg(JpegKind kind, int width, int height, uint8_t r, uint8_t g,
                              uint8_t b);

}  // namespace pictures
