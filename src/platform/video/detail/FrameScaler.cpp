/*
 * Scales a decoded picture and converts its pixel format in one pass, reusing the scaling context
 * between calls.
 */
#include "platform/video/detail/FrameScaler.h"

#include <algorithm>
#include <stdexcept>

namespace orvo::platform::video::detail {

void FrameScaler::convert(const AVFrame& picture, int width, int height,
                          std::vector<uint32_t>& out) {
  width = std::max(1, width);
  height = std::max(1, height);
  // The cached-context call returns the old context if the settings match, or else frees it and
  // makes another. Ownership is therefore released to it first; keeping it would free the old one
  // twice.
  context_.reset(sws_getCachedContext(context_.release(), picture.width, picture.height,
                                      static_cast<AVPixelFormat>(picture.format), width, height,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!context_) throw std::runtime_error("the picture's format cannot be converted");
  out.resize(static_cast<size_t>(width) * height);
  uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
  const int strides[1] = {width * 4};
  sws_scale(context_.get(), picture.data, picture.linesize, 0, picture.height, planes, strides);
}

}  // namespace orvo::platform::video::detail
