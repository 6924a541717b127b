/*
 * Keeps one unbroken run of samples timed by startPts_, the time of its front, so a sample's time
 * follows from its index. push() fits new sound onto the end of that run by cutting or padding;
 * pull() first lines the front up with the clock, then copies out and removes what it took.
 * Erasing goes through dropFrames(), which moves startPts_ along with the front.
 */
#include "platform/video/AudioQueue.h"

#include <algorithm>
#include <cmath>

namespace orvo::platform::video {

AudioQueue::AudioQueue(int rate, int channels)
    : rate_(std::max(1, rate)), channels_(std::max(1, channels)) {}

int64_t AudioQueue::framesFor(double seconds) const {
  return static_cast<int64_t>(std::llround(seconds * rate_));
}

double AudioQueue::queued() const {
  return static_cast<double>(samples_.size() / channels_) / rate_;
}

double AudioQueue::nextPts() const { return samples_.empty() ? -1 : startPts_; }

void AudioQueue::dropFrames(int64_t frames) {
  // `frames` must not be negative; a count beyond the queue just empties it.
  const size_t n = std::min(samples_.size(), static_cast<size_t>(frames) * channels_);
  samples_.erase(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(n));
  startPts_ += static_cast<double>(n / channels_) / rate_;
}

void AudioQueue::push(std::span<const int16_t> samples, double pts, double clock) {
  const size_t whole = samples.size() - samples.size() % channels_;
  samples = samples.first(whole);
  // An empty queue's old start time means nothing, so it begins afresh, no earlier than the clock.
  if (samples_.empty()) startPts_ = std::max(pts, clock);
  const double end = startPts_ + queued();
  if (pts + kTolerance < end) {
    // Overlaps what is queued (or came late): only what lies after the end is kept.
    const int64_t cut = std::min<int64_t>(framesFor(end - pts), whole / channels_);
    // At rate 1000, pts 1.0 against an end of 1.5 cuts 500 frames, or the whole block if shorter.
    samples = samples.subspan(static_cast<size_t>(cut) * channels_);
  } else if (pts > end + kTolerance) {
    samples_.insert(samples_.end(), static_cast<size_t>(framesFor(pts - end)) * channels_, 0);
  }
  if (queued() + static_cast<double>(samples.size() / channels_) / rate_ > kMaxAhead) return;
  samples_.insert(samples_.end(), samples.begin(), samples.end());
}

void AudioQueue::pull(std::span<int16_t> out, double clock) {
  std::fill(out.begin(), out.end(), int16_t(0));
  if (samples_.empty()) return;
  // Front at 2.0, clock at 2.5: half a second is dropped, while a lag within kTolerance plays on
  // uncut.
  if (startPts_ + kTolerance < clock) dropFrames(framesFor(clock - startPts_));
  size_t at = 0;
  if (startPts_ > clock + kTolerance) {
    // Early: silence until the queue's start comes round.
    at = std::min(out.size(), static_cast<size_t>(framesFor(startPts_ - clock)) * channels_);
  }
  const size_t n = std::min(out.size() - at, samples_.size());
  std::copy_n(samples_.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
  dropFrames(static_cast<int64_t>(n / channels_));
}

void AudioQueue::clear() { samples_.clear(); }

}  // namespace orvo::platform::video
