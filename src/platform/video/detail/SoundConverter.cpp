/*
 * Resamples decoded sound, keeping one resampler as long as the input and output formats stay the
 * same. That matters because a resampler can hold samples back from one call for the next.
 */
#include "platform/video/detail/SoundConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace orvo::platform::video::detail {

bool SoundConverter::convert(const AVFrame& sound, int rate, int channels,
                             std::vector<int16_t>& out) {
  out.clear();
  if (sound.nb_samples <= 0 || sound.sample_rate <= 0 || rate <= 0 || channels <= 0) return false;
  if (!context_ || inRate_ != sound.sample_rate || inFormat_ != sound.format ||
      inChannels_ != sound.ch_layout.nb_channels || outRate_ != rate || outChannels_ != channels) {
    AVChannelLayout target, source;
    av_channel_layout_default(&target, channels);
    if (av_channel_layout_copy(&source, &sound.ch_layout) < 0) return false;
    SwrContext* made = nullptr;
    const int r = swr_alloc_set_opts2(&made, &target, AV_SAMPLE_FMT_S16, rate, &source,
                                      static_cast<AVSampleFormat>(sound.format), sound.sample_rate,
                                      0, nullptr);
    av_channel_layout_uninit(&target);
    av_channel_layout_uninit(&source);
    // The handle takes over before the result is checked, so a resampler that fails to start is
    // released too. With context_ empty again, the next call makes a new attempt.
    context_.reset(made);
    if (r < 0 || swr_init(context_.get()) < 0) {
      context_.reset();
      return false;
    }
    inRate_ = sound.sample_rate;
    inFormat_ = sound.format;
    inChannels_ = sound.ch_layout.nb_channels;
    outRate_ = rate;
    outChannels_ = channels;
  }
  // This is an upper bound that includes samples held back earlier. 1024 frames going from 44100
  // to 48000 need room for at least 1115.
  const int room = swr_get_out_samples(context_.get(), sound.nb_samples);
  if (room <= 0) return false;
  out.resize(static_cast<size_t>(room) * channels);
  uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
  const int made = swr_convert(context_.get(), planes, room,
                               const_cast<const uint8_t**>(sound.extended_data), sound.nb_samples);
  if (made < 0) {
    out.clear();
    return false;
  }
  // Cuts the buffer to what was written: 1100 frames of 2 channels leave 2200 values. It may be
  // empty although the call succeeds, when the resampler keeps everything for later.
  out.resize(static_cast<size_t>(made) * channels);
  return true;
}

}  // namespace orvo::platform::video::detail
