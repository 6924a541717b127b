/*
 * Plays an AudioQueue through an SDL device. push() adds samples, and SDL's audio thread calls
 * fill(), which pulls what is due at clock_ and mixes it at the set volume. mutex_ guards the
 * queue, clock_ and running_ between these threads, while volume_ is read without it. setClock()
 * corrects the clock and starts or pauses the device.
 */
#include "platform/video/SdlAudioSink.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace orvo::platform::video {

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(int rate, int channels, std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  // From here on the destructor balances SDL_InitSubSystem, also when opening the device fails.
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink());
  SDL_AudioSpec wanted{}, got{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(std::clamp(channels, 1, 2));
  wanted.samples = 1024;
  wanted.callback = &SdlAudioSink::fill;
  wanted.userdata = sink.get();
  // The device opens paused: the callback runs only once the stream's clock moves, by then
  // with the format below in place.
  sink->device_ =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &got,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (sink->device_ == 0) {
    if (why) *why = std::string("no sound device: ") + SDL_GetError();
    return nullptr;
  }
  sink->rate_ = got.freq;
  sink->channels_ = got.channels;
  // SDL may have changed the rate or channel count, so the queue is rebuilt for the format
  // actually got.
  sink->queue_ = AudioQueue(got.freq, got.channels);
  return sink;
}

SdlAudioSink::SdlAudioSink() : queue_(1, 1) {}

SdlAudioSink::~SdlAudioSink() {
  // Closing first ends the callbacks, which still use this object's members.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::push(std::span<const int16_t> samples, double pts) {
  std::lock_guard lock(mutex_);
  queue_.push(samples, pts, clock_);
}

double SdlAudioSink::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.queued();
}

void SdlAudioSink::setClock(double seconds, bool running) {
  {
    std::lock_guard lock(mutex_);
    clock_ = seconds;
    if (running == running_) return;
    running_ = running;
  }
  // Called with mutex_ released: SDL takes its device lock here, which the callback's thread holds
  // while fill() waits for mutex_, so holding both could deadlock.
  SDL_PauseAudioDevice(device_, running ? 0 : 1);
}

void SdlAudioSink::clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void SdlAudioSink::setVolume(double volume) { volume_ = std::clamp(volume, 0.0, 1.0); }

void SdlAudioSink::fill(void* self, uint8_t* stream, int bytes) {
  auto* sink = static_cast<SdlAudioSink*>(self);
  std::vector<int16_t> samples(static_cast<size_t>(bytes) / sizeof(int16_t));
  {
    std::lock_guard lock(sink->mutex_);
    sink->queue_.pull(samples, sink->clock_);
    // The clock moves on by what the device takes until the main loop tells it again.
    sink->clock_ += static_cast<double>(samples.size() / sink->channels_) / sink->rate_;
  }
  // Mixing adds to what the buffer holds, so it must start as silence.
  SDL_memset(stream, 0, static_cast<size_t>(bytes));
  // Volume 0.5 gives level 64 of SDL's 128.
  const int level = static_cast<int>(sink->volume_.load() * SDL_MIX_MAXVOLUME);
  SDL_MixAudioFormat(stream, reinterpret_cast<const uint8_t*>(samples.data()), AUDIO_S16SYS,
                     static_cast<Uint32>(bytes), level);
}

}  // namespace orvo::platform::video
