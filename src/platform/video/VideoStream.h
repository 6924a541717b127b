#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvo::platform::video {

class VideoSurface;

// What a stream learns of its video once it has read the file's header.
struct VideoMetadata {
  double duration = 0;  // seconds; 0 when the file does not say
  int width = 0;        // pixels of the picture as it is meant to be shown
  int height = 0;
};

// The changes a stream reports.
enum class StreamStatus {
  Started,  // playback started: the first picture shows and the position moves
  Stopped,  // playback reached the end of the video; the stream stays there until a seek
  Paused,   // pause() took effect
  Resumed,  // resume() took effect
  Failed,   // the source cannot be loaded or decoded; Closed follows
  Closed,   // the stream let go of its source: nothing more comes until the next play()
};

// What a stream reports, always on the main loop, never from inside a call on the stream.
// A callback may call the stream, close it or destroy its owner; nothing of a stream that is
// closed (or destroyed) is reported afterwards.
struct StreamEvents {
  std::function<void(const VideoMetadata& metadata)> metadata;
  // `detail` says why for Failed (for the debug trace); empty otherwise.
  std::function<void(StreamStatus status, const std::u16string& detail)> status;
};

// The platform's progressive video stream: it plays one address at a time, downloading the
// file as it goes (no streaming server), shows its pictures on a VideoSurface, plays its
// sound and reports its metadata and status changes. Times are seconds of the video.
class VideoStream {
 public:
  using Factory = std::function<std::unique_ptr<VideoStream>()>;

  virtual ~VideoStream();

  // A new stream from the installed factory: by default the FFmpeg stream (FfmpegStream).
  static std::unique_ptr<VideoStream> create();
  // Installs the factory `create` uses (a test's scripted stream; an empty one restores the
  // default) and answers the one it replaces.
  static Factory setFactory(Factory factory);

  void setEvents(StreamEvents events) { events_ = std::move(events); }
  // Frames go onto this surface from now on; null: none is shown.
  virtual void attachSurface(std::shared_ptr<VideoSurface> surface) = 0;

  // Closes what plays and starts `address` from its beginning. Only "http://" and "https://"
  // addresses can open; any other ends in Failed.
  virtual void play(const std::u16string& address) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Moves to `seconds` (clamped to the video); the position answers it at once.
  virtual void seek(double seconds) = 0;
  // Stops everything and drops what was not reported yet.
  virtual void close() = 0;

  // The play position.
  virtual double time() const = 0;
  // Seconds of video to hold before playback starts or goes on after running dry.
  virtual double bufferTime() const = 0;
  virtual void setBufferTime(double seconds) = 0;
  // 0 to 1.
  virtual double volume() const = 0;
  virtual void setVolume(double volume) = 0;
  // Bytes of the file downloaded, and its size (0 while unknown).
  virtual int64_t bytesLoaded() const = 0;
  virtual int64_t bytesTotal() const = 0;

 protected:
  // Runs the listener's callbacks, if any.
  void reportMetadata(const VideoMetadata& metadata) const;
  void reportStatus(StreamStatus status, const std::u16string& detail = {}) const;

 private:
  StreamEvents events_;
};

}  // namespace orvo::platform::video
