#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace orvo::platform::video {

// The sound waiting for the device, kept in step with the stream's clock: decoded samples
// come with the video time they start at, the device takes them as time passes. Samples that
// come late are cut, a gap before early ones is filled with silence, and when the device's
// pace drifts from the clock by more than kTolerance the queue drops or holds samples to
// catch up. Interleaved 16-bit samples of `channels` channels at `rate` frames a second.
// Not thread-safe: its owner locks.
class AudioQueue {
 public:
  static constexpr double kTolerance = 0.08;  // seconds
  // Sound queued beyond this is dropped (seconds).
  static constexpr double kMaxAhead = 8;

  AudioQueue(int rate, int channels);

  // Queues `samples` (whole frames) that start at `pts`, with the clock at `clock`.
  void push(std::span<const int16_t> samples, double pts, double clock);
  // Fills `out` (whole frames) with what plays at `clock`, silence where there is none.
  void pull(std::span<int16_t> out, double clock);
  void clear();

  // Seconds of sound queued.
  double queued() const;
  // The video time of the next sample, or -1 when nothing is queued.
  double nextPts() const;

 private:
  int64_t framesFor(double seconds) const;
  void dropFrames(int64_t frames);

  int rate_;
  int channels_;
  std::deque<int16_t> samples_;
  double startPts_ = 0;  // of samples_.front()
};

}  // namespace orvo::platform::video
