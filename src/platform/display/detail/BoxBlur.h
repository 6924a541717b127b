#pragma once

#include <cstdint>

namespace orvo::platform::display::detail {

// Blurs an 8-bit alpha image in place: a box of `blurX` by `blurY` pixels (rounded down to an
// odd size; below 2 the axis is left alone), `passes` times. Pixels outside the image count
// as 0, so callers leave a margin for the blur to spread into.
void boxBlur(uint8_t* data, int width, int height, int stride, double blurX, double blurY,
             int passes);

}  // namespace orvo::platform::display::detail
