#pragma once

#include "platform/image/Bitmap.h"

namespace orvo::platform::image {

// A rectangle of a bitmap in its pixel coordinates; fractional edges are weighted exactly.
struct Region {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Smooth resampling. Along an axis that shrinks every target pixel is the area average of
// the source pixels it covers (a box filter); along an axis that grows it is the bilinear
// blend of the two nearest source pixels. Colours are weighted by their alpha, so fully
// transparent pixels never tint their neighbours.
class Resample {
 public:
  // The whole bitmap at width x height. An empty source, or a target size a bitmap may not
  // have (see Bitmap::fits), gives an empty bitmap.
  static Bitmap scale(const Bitmap& source, int width, int height);
  // Exactly width x height: the source is scaled, keeping its aspect ratio, until it covers
  // the target, and the centre is kept (the thumbnail rule of the cloud store).
  static Bitmap centreCrop(const Bitmap& source, int width, int height);
  // `region` of the source (clipped to it) at width x height; an empty region gives an
  // empty bitmap.
  static Bitmap scaleRegion(const Bitmap& source, Region region, int width, int height);
};

}  // namespace orvo::platform::image
