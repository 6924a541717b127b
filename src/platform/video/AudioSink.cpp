/*
 * Chooses between the sound device and a silent sink, falling back to silence when the device
 * fails to open.
 */
#include "platform/video/AudioSink.h"

#include <atomic>

#include "platform/video/SdlAudioSink.h"

namespace orvo::platform::video {

namespace {
// Atomic because open() may read it on another thread than useDevice() writes it.
std::atomic<bool> deviceAllowed{false};
}  // namespace

AudioSink::~AudioSink() = default;

void AudioSink::useDevice(bool allowed) { deviceAllowed = allowed; }

std::unique_ptr<AudioSink> AudioSink::open(int rate, int channels, std::string* why) {
  if (deviceAllowed && rate > 0 && channels > 0) {
    if (auto device = SdlAudioSink::open(rate, channels, why)) return device;
  }
  return std::make_unique<SilentSink>();
}

}  // namespace orvo::platform::video
