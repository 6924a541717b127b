/*
 * Blurs rows, then columns, with a running sum, so the cost per pixel does not grow with the
 * radius.
 */
#include "platform/display/detail/BoxBlur.h"

#include <algorithm>
#include <vector>

namespace orvo::platform::display::detail {

namespace {

// One pass of a running-sum box filter of radius r over `count` samples `step` apart.
void blurLine(uint8_t* line, int count, int step, int r, std::vector<uint8_t>& scratch) {
  // The line is overwritten as it goes, so the sums are taken from a copy.
  scratch.resize(count);
  for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
  const int window = 2 * r + 1;
  int sum = 0;
  for (int i = 0; i <= std::min(r, count - 1); ++i) sum += scratch[i];
  for (int i = 0; i < count; ++i) {
    // Divides by the full window even at the edges, which is what makes outside pixels count as 0.
    // With r = 1 the samples 0, 255, 0 become 85, 85, 85.
    line[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
    int add = i + r + 1, drop = i - r;
    if (add < count) sum += scratch[add];
    if (drop >= 0) sum -= scratch[drop];
  }
}

}  // namespace

void boxBlur(uint8_t* data, int width, int height, int stride, double blurX, double blurY,
             int passes) {
  // Sizes 4 and 5 both give radius 2, a window of 5.
  const int rx = blurX >= 2 ? static_cast<int>(blurX) / 2 : 0;
  const int ry = blurY >= 2 ? static_cast<int>(blurY) / 2 : 0;
  std::vector<uint8_t> scratch;
  for (int p = 0; p < passes; ++p) {
    if (rx > 0)
      for (int y = 0; y < height; ++y) blurLine(data + y * stride, width, 1, rx, scratch);
    if (ry > 0)
      for (int x = 0; x < width; ++x) blurLine(data + x, height, stride, ry, scratch);
  }
}

}  // namespace orvo::platform::display::detail
