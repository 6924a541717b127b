/*
 * Scales bitmaps in two passes, vertical then horizontal, driven by weights computed beforehand.
 * scale and centreCrop only choose a region; scaleRegion clips it, gets the weights of both axes
 * from axisTaps and builds the target row by row. Source rows are blended into a float buffer,
 * that buffer is blended across, and unpremultiplied turns the sums back into a pixel.
 */
#include "platform/image/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::platform::image {

namespace {

// The index counts from the start of the whole source axis, not from the start of the region.
struct Tap {
  int index;
  float weight;
};

// For each target pixel along one axis, the source pixels it draws from and their weights
// (summing to 1). `origin` and `span` give the part of the source axis that is resampled.
std::vector<std::vector<Tap>> axisTaps(double origin, double span, int sourceSize, int targetSize) {
  const double step = span / targetSize;  // source pixels per target pixel
  // Taps stay inside the resampled part, as if it had been cut out first.
  const long first = std::max(0L, static_cast<long>(std::floor(origin)));
  // For origin 2.5 and span 3 the range is 2 to 5, as ceil(5.5) - 1 = 5. The inner max keeps the
  // end from falling before `first`, since std::clamp needs ordered bounds.
  const long last = std::min(static_cast<long>(sourceSize) - 1,
                             std::max(first, static_cast<long>(std::ceil(origin + span)) - 1));
  auto clampIndex = [first, last](long j) { return static_cast<int>(std::clamp(j, first, last)); };
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    auto& list = taps[static_cast<size_t>(i)];
    if (step > 1.0) {
      const double a = origin + i * step;
      const double b = a + step;
      // Each weight is the length of source pixel j that lies between a and b. Shrinking 5 pixels
      // to 2 gives step 2.5, so target 0 takes pixels 0, 1 and 2 with 1, 1 and 0.5, which become
      // 0.4, 0.4 and 0.2 below.
      for (long j = static_cast<long>(std::floor(a)); j < static_cast<long>(std::ceil(b)); ++j) {
        const double w =
            std::min(b, static_cast<double>(j + 1)) - std::max(a, static_cast<double>(j));
        if (w > 1e-9) list.push_back({clampIndex(j), static_cast<float>(w)});
      }
    } else {
      // Pixel centres sit at half coordinates, hence the two shifts. Growing 2 pixels to 4, target
      // 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25 and takes 0.75 of pixel 0 and 0.25 of pixel 1.
      // At the edges both taps may clamp to the same index, and their weights simply add up.
      const double centre = origin + (i + 0.5) * step - 0.5;
      const double left = std::floor(centre);
      const double f = centre - left;
      list.push_back({clampIndex(static_cast<long>(left)), static_cast<float>(1.0 - f)});
      if (f > 1e-9)
        list.push_back({clampIndex(static_cast<long>(left) + 1), static_cast<float>(f)});
    }
    // When shrinking, the weights add up to about `step`, so this division is what turns coverage
    // into an average.
    float sum = 0;
    for (const Tap& t : list) sum += t.weight;
    for (Tap& t : list) t.weight /= sum;
  }
  return taps;
}

uint32_t unpremultiplied(const float* acc) {
  const float a = std::clamp(acc[0], 0.0f, 255.0f);
  // An alpha that would round to 0 becomes fully transparent black, which also keeps the division
  // below away from zero. Otherwise alpha 127.5 with red 100 gives alpha 128 and red 100 * 255 /
  // 127.5 = 200.
  if (a < 0.5f) return 0;
  auto channel = [a](float premultiplied) {
    return static_cast<uint32_t>(std::lround(std::clamp(premultiplied * 255.0f / a, 0.0f, 255.0f)));
  };
  return argb(static_cast<uint32_t>(std::lround(a)), channel(acc[1]), channel(acc[2]),
              channel(acc[3]));
}

}  // namespace

Bitmap Resample::scale(const Bitmap& source, int width, int height) {
  return scaleRegion(
      source, {0, 0, static_cast<double>(source.width()), static_cast<double>(source.height())},
      width, height);
}

Bitmap Resample::centreCrop(const Bitmap& source, int width, int height) {
  if (source.empty() || !Bitmap::fits(width, height)) return {};
  const double sw = source.width();
  const double sh = source.height();
  const double targetAspect = static_cast<double>(width) / height;
  Region region{0, 0, sw, sh};
  // A 400x200 source for a 100x100 target is too wide: the region becomes 200 wide starting at x =
  // 100. Equal aspects take the other branch and keep the whole source.
  if (sw / sh > targetAspect) {
    region.width = sh * targetAspect;
    region.x = (sw - region.width) / 2;
  } else {
    region.height = sw / targetAspect;
    region.y = (sh - region.height) / 2;
  }
  return scaleRegion(source, region, width, height);
}

Bitmap Resample::scaleRegion(const Bitmap& source, Region region, int width, int height) {
  if (source.empty() || !Bitmap::fits(width, height)) return {};
  const double x0 = std::clamp(region.x, 0.0, static_cast<double>(source.width()));
  const double y0 = std::clamp(region.y, 0.0, static_cast<double>(source.height()));
  // With x0 as the lower bound, a negative width or a region outside the source collapses to zero
  // width and is refused below.
  const double x1 = std::clamp(region.x + region.width, x0, static_cast<double>(source.width()));
  const double y1 = std::clamp(region.y + region.height, y0, static_cast<double>(source.height()));
  // The negated test also refuses a NaN difference, which a plain `<= 0` would let through.
  if (!(x1 - x0 > 0) || !(y1 - y0 > 0)) return {};

  const auto columns = axisTaps(x0, x1 - x0, source.width(), width);
  const auto rows = axisTaps(y0, y1 - y0, source.height(), height);
  // Only the source columns some target column reads need blending.
  int firstColumn = source.width();
  int endColumn = 0;
  for (const auto& list : columns) {
    for (const Tap& t : list) {
      firstColumn = std::min(firstColumn, t.index);
      endColumn = std::max(endColumn, t.index + 1);
    }
  }

  Bitmap target(width, height);
  // One target row's vertical blend of source rows: premultiplied A, R, G, B per column.
  std::vector<float> blend(static_cast<size_t>(source.width()) * 4);
  for (int y = 0; y < height; ++y) {
    // The buffer is reused and only added to, so it must be cleared for each target row. It is
    // indexed by source column, which lets the taps in `columns` address it directly.
    std::fill(blend.begin(), blend.end(), 0.0f);
    for (const Tap& r : rows[static_cast<size_t>(y)]) {
      const uint32_t* in = source.row(r.index);
      for (int x = firstColumn; x < endColumn; ++x) {
        const uint32_t p = in[x];
        // Alpha carries the row weight into the colours: opaque red 200 at weight 0.5 gives a =
        // 127.5 and adds 100 to the red sum.
        const float a = static_cast<float>(alphaOf(p)) * r.weight;
        float* out = &blend[static_cast<size_t>(x) * 4];
        out[0] += a;
        out[1] += static_cast<float>(redOf(p)) * a / 255.0f;
        out[2] += static_cast<float>(greenOf(p)) * a / 255.0f;
        out[3] += static_cast<float>(blueOf(p)) * a / 255.0f;
      }
    }
    uint32_t* out = target.row(y);
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (const Tap& c : columns[static_cast<size_t>(x)]) {
        const float* in = &blend[static_cast<size_t>(c.index) * 4];
        for (int k = 0; k < 4; ++k) acc[k] += in[k] * c.weight;
      }
      out[x] = unpremultiplied(acc);
    }
  }
  return target;
}

}  // namespace orvo::platform::image
