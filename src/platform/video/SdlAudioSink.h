#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "platform/video/AudioQueue.h"
#include "platform/video/AudioSink.h"

namespace orvo::platform::video {

// The sound device through SDL2 audio: one device per stream, fed from an AudioQueue kept in
// step with the stream's clock, the volume applied as the device takes the samples (so a
// change is heard at once).
class SdlAudioSink : public AudioSink {
 public:
  // Null when SDL's audio cannot start or no device opens; then `why` (if given) says why.
  static std::unique_ptr<SdlAudioSink> open(int rate, int channels, std::string* why);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  int sampleRate() const override { return rate_; }
  int channels() const override { return channels_; }
  void push(std::span<const int16_t> samples, double pts) override;
  double queued() const override;
  void setClock(double seconds, bool running) override;
  void clear() override;
  void setVolume(double volume) override;

 private:
  SdlAudioSink();
  static void fill(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  mutable std::mutex mutex_;
  AudioQueue queue_;
  double clock_ = 0;
  bool running_ = false;
  std::atomic<double> volume_{1};
};

}  // namespace orvo::platform::video
