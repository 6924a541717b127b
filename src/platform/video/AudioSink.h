#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orvo::platform::video {

// Where a stream's sound goes. The decoding thread pushes samples; the main loop tells the
// sink the stream's clock each time it looks at the stream, pauses it, clears it at a seek and
// sets the volume.
// Implementations are safe for those two threads.
class AudioSink {
 public:
  virtual ~AudioSink();

  // A sink for sound of about `rate` frames a second in `channels` channels: the sound
  // device when the app may use it and one can be opened, else a silent sink, which takes no
  // samples and lets the stream keep time by the loop's clock alone. Safe from any thread;
  // when a device was wanted and none opened, `why` (if given) says why.
  static std::unique_ptr<AudioSink> open(int rate, int channels, std::string* why = nullptr);
  // Whether streams may open the sound device (off until the app's window backend allows
  // it: headless runs and tests stay silent).
  static void useDevice(bool allowed);

  // The format samples are pushed in: interleaved 16-bit, `channels` channels at
  // sampleRate(); 0 for a sink that takes none.
  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // Queues samples that start at video time `pts` (decoding thread).
  virtual void push(std::span<const int16_t> samples, double pts) = 0;
  // Seconds queued and not yet played.
  virtual double queued() const = 0;

  // --- Main loop ---
  // The stream's position and whether it moves.
  virtual void setClock(double seconds, bool running) = 0;
  virtual void clear() = 0;
  // 0 to 1.
  virtual void setVolume(double volume) = 0;
};

// Takes no sound: the stream keeps time by the loop's clock.
class SilentSink : public AudioSink {
 public:
  int sampleRate() const override { return 0; }
  int channels() const override { return 0; }
  void push(std::span<const int16_t>, double) override {}
  double queued() const override { return 0; }
  void setClock(double, bool) override {}
  void clear() override {}
  void setVolume(double) override {}
};

}  // namespace orvo::platform::video
