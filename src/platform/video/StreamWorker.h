#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoStream.h"

namespace orvo::platform::video {

class AudioSink;
class ByteSource;

// A picture ready to show.
struct DecodedPicture {
  uint64_t generation = 0;  // the seek it belongs to (0: the start)
  double time = 0;          // seconds
  double duration = 0;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // opaque ARGB, row by row
};

// What the decoding thread tells the stream.
struct WorkerReport {
  enum class Kind {
    Metadata,  // the file is open: `metadata`
    Failed,    // the file cannot be read on: `detail`; the thread has stopped
    Ended,     // every picture of `generation` is queued; the last one ends at `end`
    Note,      // a line for the debug trace: `detail`
  };
  Kind kind = Kind::Metadata;
  VideoMetadata metadata;
  std::u16string detail;
  uint64_t generation = 0;
  double end = 0;
};

// The decoding thread of one stream: it opens the file from its ByteSource, demuxes and
// decodes it, turns the pictures into pixels of the size asked and hands them over in a
// short queue (it waits while the queue is full), and pushes the sound to the AudioSink made
// for the file. Everything else it has to say goes into reports. The main loop takes
// pictures and reports at its own pace; the thread only gives notice that there are some
// (the loop's wake source) and calls nothing else of the loop.
//
// A file that ends well before the video stream's announced duration is reported as failed:
// it was cut short.
class StreamWorker {
 public:
  // Makes the sink for the file's sound (0, 0 for none); `why` tells what did not open.
  using SinkFactory =
      std::function<std::shared_ptr<AudioSink>(int rate, int channels, std::string& why)>;
  static constexpr size_t kQueuedPictures = 4;

  // Starts the thread. `notice` runs on the thread after each report or queued picture (the
  // loop's wake source: it must be safe from any thread and must not block).
  StreamWorker(std::shared_ptr<ByteSource> source, SinkFactory sinks, std::function<void()> notice);
  // Stops and joins the thread (the source must let its waiting read go: close it first).
  ~StreamWorker();
  StreamWorker(const StreamWorker&) = delete;
  StreamWorker& operator=(const StreamWorker&) = delete;

  void stop();
  // Decoding goes on from `seconds`; pictures of earlier generations are dropped.
  void seek(double seconds, uint64_t generation);
  // The size pictures are made in; 0 by 0: the video's own.
  void setPictureSize(int width, int height);

  std::vector<WorkerReport> takeReports();
  // The time of the first queued picture of `generation`, dropping older ones; nullopt when
  // none is queued.
  std::optional<double> frontTime(uint64_t generation);
  // Takes the first queued picture (call after frontTime).
  DecodedPicture pop();
  // The sink of the file's sound, once the file is open (null before).
  std::shared_ptr<AudioSink> sink() const;

 private:
  void run();
  void decode();
  void report(WorkerReport r);
  void note(const std::string& line);

  std::shared_ptr<ByteSource> source_;
  SinkFactory sinks_;
  std::function<void()> notice_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> stopping_{false};
  bool seekPending_ = false;
  double seekTarget_ = 0;
  uint64_t seekGeneration_ = 0;
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::deque<DecodedPicture> pictures_;
  std::vector<WorkerReport> reports_;
  std::shared_ptr<AudioSink> sink_;
  std::thread thread_;
};

}  // namespace orvo::platform::video
