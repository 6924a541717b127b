#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/loop/MainLoop.h"
#include "platform/video/VideoStream.h"

namespace orvo::platform::video {

class AudioSink;
class Spool;
class SpoolFetcher;
class StreamWorker;

// The platform's stream on FFmpeg: the file comes through the HTTP client into a Spool in the
// cache folder (SpoolFetcher), a StreamWorker thread decodes it, and the main loop takes the
// worker's pictures and reports when the worker wakes it (a wake source of the loop) and, while
// the position moves, at kTickMs, so that every report and every picture reaches the stream's
// user on the main loop. The play position is kept by the loop's clock; the sound (AudioSink)
// follows it.
//
// Playback starts once the first picture is decoded and bufferTime seconds of the file (by
// its average rate) are loaded ahead of the decoder, or all of it; when the decoder runs
// dry waiting for bytes the position stands still until that much is loaded again.
class FfmpegStream : public VideoStream {
 public:
  // How often pictures are looked at while the position moves (milliseconds).
  static constexpr double kTickMs = 10;

  FfmpegStream();
  ~FfmpegStream() override;
  FfmpegStream(const FfmpegStream&) = delete;
  FfmpegStream& operator=(const FfmpegStream&) = delete;

  void attachSurface(std::shared_ptr<VideoSurface> surface) override;
  void play(const std::u16string& address) override;
  void pause() override;
  void resume() override;
  void seek(double seconds) override;
  void close() override;

  double time() const override;
  double bufferTime() const override { return bufferTime_; }
  void setBufferTime(double seconds) override;
  double volume() const override { return volume_; }
  void setVolume(double volume) override;
  int64_t bytesLoaded() const override;
  int64_t bytesTotal() const override;

 private:
  // One look: downloads, reports, buffering, pictures, the end; then the ticker follows
  // whether the position moves.
  void poll();
  void followClock();
  // Answers false once a callback closed this stream.
  bool deliver(StreamStatus status, const std::u16string& detail = {});
  void fail(const std::u16string& why);
  // The clock: moving or standing at base_.
  void setRunning(bool running);
  bool buffered() const;
  void showDuePictures();

  std::weak_ptr<VideoSurface> surface_;
  loop::MainLoop* loop_ = nullptr;
  loop::WakeSource wake_;
  loop::MainLoop::TaskId ticker_ = 0;
  // Changes with every play() and close(), so that a callback can tell this stream went.
  std::shared_ptr<int> session_;
  std::shared_ptr<Spool> spool_;
  std::unique_ptr<SpoolFetcher> fetcher_;
  std::unique_ptr<StreamWorker> worker_;
  std::shared_ptr<AudioSink> sink_;
  // Reports waiting for the next look (pause, resume, a refused address).
  std::deque<std::pair<StreamStatus, std::u16string>> pending_;

  std::optional<VideoMetadata> metadata_;
  double bufferTime_ = 0.1;
  double volume_ = 1;
  bool paused_ = false;
  bool started_ = false;
  bool buffering_ = true;
  bool atEnd_ = false;
  // The clock: the position at anchorMs_, moving while running_.
  double base_ = 0;
  double anchorMs_ = 0;
  bool running_ = false;
  // The seek the pictures must belong to; seeking_ until its first one shows.
  uint64_t generation_ = 0;
  bool seeking_ = false;
  bool restartAfterSeek_ = false;
  std::optional<double> end_;  // where the pictures of generation_ end, once known
};

}  // namespace orvo::platform::video
