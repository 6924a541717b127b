#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/detail/AvHandles.h"

namespace orvo::platform::video::detail {

// Turns decoded sound into interleaved signed 16-bit samples of a given rate and channel
// count.
class SoundConverter {
 public:
  // `out` becomes the converted samples (whole frames). False when the sound's format cannot
  // be converted.
  bool convert(const AVFrame& sound, int rate, int channels, std::vector<int16_t>& out);

 private:
  ResampleHandle context_;
  // The formats context_ was made for.
  int inRate_ = 0, inFormat_ = -1, inChannels_ = 0, outRate_ = 0, outChannels_ = 0;
};

}  // namespace orvo::platform::video::detail
