#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/value/Value.h"

namespace orvo::framework::component {

// How the picture component finishes a picture before it shows it: first every pixel takes
// `color` (its alpha byte kept, the colour's own bits added to it), then every pixel whose
// top-left corner lies outside the circle of `radius` about the picture's centre becomes
// transparent white (0x00FFFFFF). A step left empty is left out.
struct PictureLook {
  std::optional<uint32_t> color;
  // In pixels of the picture; 0 is the largest circle that fits.
  std::optional<double> radius;

  // From the component's properties: a target colour that is a whole number in [0, 2^32)
  // and a cutting radius of 0 or more; anything else leaves that step out.
  static PictureLook of(const platform::value::Value& targetColor, double circularCuttingRadius);

  bool plain() const { return !color && !radius; }
  // Applies the look to `width` x `height` unpremultiplied 0xAARRGGBB pixels, row by row.
  void apply(std::span<uint32_t> pixels, int width, int height) const;

  bool operator==(const PictureLook&) const = default;
};

}  // namespace orvo::framework::component
