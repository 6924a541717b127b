/*
 * Runs the decoding loop on its own thread and passes the results to the main loop. Seeks, the
 * picture size and the stop request come in through fields guarded by mutex_, with wake_ to rouse
 * the thread; pictures and reports go out through queues under the same mutex. Every seek carries
 * a generation number that is copied into the pictures and the end report, so that the receiver
 * can tell old results from new ones.
 */
#include "platform/video/StreamWorker.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/value/Utf.h"
#include "platform/video/AudioSink.h"
#include "platform/video/ByteSource.h"
#include "platform/video/detail/FrameScaler.h"
#include "platform/video/detail/MediaFile.h"
#include "platform/video/detail/SoundConverter.h"

namespace orvo::platform::video {

using detail::MediaError;
using detail::MediaFile;

namespace {

// A file whose pictures end this much (or 5 %) before the video's announced duration was
// cut short.
constexpr double kShortBySeconds = 1;
// Sound this far before a seek's target is not pushed.
constexpr double kSoundSlack = 0.05;

}  // namespace

StreamWorker::StreamWorker(std::shared_ptr<ByteSource> source, SinkFactory sinks,
                           std::function<void()> notice)
    : source_(std::move(source)),
      sinks_(std::move(sinks)),
      notice_(std::move(notice)),
      thread_([this] { run(); }) {}

StreamWorker::~StreamWorker() { stop(); }

void StreamWorker::stop() {
  {
    // Though stopping_ is atomic, it is set under the lock: otherwise the thread could test it,
    // miss the notification and then sleep on.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void StreamWorker::seek(double seconds, uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    // One slot only: a second seek made before the thread takes the first replaces it.
    seekPending_ = true;
    seekTarget_ = seconds;
    seekGeneration_ = generation;
    pictures_.clear();
  }
  wake_.notify_all();
}

void StreamWorker::setPictureSize(int width, int height) {
  // Holds for pictures decoded from now on; those already queued keep their size.
  std::lock_guard lock(mutex_);
  pictureWidth_ = std::max(0, width);
  pictureHeight_ = std::max(0, height);
}

std::vector<WorkerReport> StreamWorker::takeReports() {
  std::lock_guard lock(mutex_);
  return std::exchange(reports_, {});
}

std::optional<double> StreamWorker::frontTime(uint64_t generation) {
  std::lock_guard lock(mutex_);
  bool dropped = false;
  while (!pictures_.empty() && pictures_.front().generation != generation) {
    pictures_.pop_front();
    dropped = true;
  }
  // Dropping pictures makes room, which a thread held up by a full queue waits for.
  if (dropped) wake_.notify_all();
  if (pictures_.empty()) return std::nullopt;
  return pictures_.front().time;
}

DecodedPicture StreamWorker::pop() {
  DecodedPicture p;
  {
    std::lock_guard lock(mutex_);
    if (pictures_.empty()) return p;
    p = std::move(pictures_.front());
    pictures_.pop_front();
  }
  wake_.notify_all();
  return p;
}

std::shared_ptr<AudioSink> StreamWorker::sink() const {
  std::lock_guard lock(mutex_);
  return sink_;
}

void StreamWorker::report(WorkerReport r) {
  {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(r));
  }
  // Called after the lock is released, so a loop woken by it can take the reports at once.
  if (notice_) notice_();
}

void StreamWorker::note(const std::string& line) {
  WorkerReport r;
  r.kind = WorkerReport::Kind::Note;
  r.detail = value::fromUtf8(line);
  report(std::move(r));
}

void StreamWorker::run() {
  try {
    decode();
  } catch (const std::exception& e) {
    // An exception leaving the thread would end the process, so it becomes a report. During a stop
    // it is not reported.
    if (!stopping_) {
      WorkerReport r;
      r.kind = WorkerReport::Kind::Failed;
      r.detail = value::fromUtf8(e.what());
      report(std::move(r));
    }
  }
}

void StreamWorker::decode() {
  MediaFile file(*source_, [this] { return stopping_.load(); });
  for (const std::string& line : file.takeNotes()) note(line);
  std::string why;
  std::shared_ptr<AudioSink> sink = sinks_(file.soundRate(), file.soundChannels(), why);
  if (!why.empty()) note(why);
  {
    std::lock_guard lock(mutex_);
    // Stored before the report below, so that whoever receives the metadata finds the sink in
    // place.
    sink_ = sink;
  }
  WorkerReport opened;
  opened.metadata = file.metadata();
  report(opened);

  detail::FrameScaler scaler;
  detail::SoundConverter converter;
  std::vector<int16_t> samples;
  uint64_t generation = 0;
  double skipBefore = 0;
  bool ended = false;
  for (;;) {
    int width = 0, height = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] {
        // A full queue holds back sound as well, as both come from the same file.next(). After the
        // end only a seek or a stop wakes the loop.
        return stopping_ || seekPending_ || (!ended && pictures_.size() < kQueuedPictures);
      });
      if (stopping_) return;
      if (seekPending_) {
        seekPending_ = false;
        generation = seekGeneration_;
        skipBefore = seekTarget_;
        // Seeking is done unlocked, so the main loop can go on taking pictures or ask for another
        // seek meanwhile.
        lock.unlock();
        file.seek(skipBefore);
        if (sink) sink->clear();
        ended = false;
        // Back to the wait, which picks up a newer seek before anything is decoded.
        continue;
      }
      width = pictureWidth_ > 0 ? pictureWidth_ : file.metadata().width;
      height = pictureHeight_ > 0 ? pictureHeight_ : file.metadata().height;
    }
    const MediaFile::Got got = file.next();
    for (const std::string& line : file.takeNotes()) note(line);
    switch (got) {
      case MediaFile::Got::Picture: {
        // Pictures that end before a seek's target are decoded, not shown.
        if (file.frameTime() + file.pictureDuration() <= skipBefore) break;
        DecodedPicture p;
        p.generation = generation;
        p.time = file.frameTime();
        p.duration = file.pictureDuration();
        p.width = width;
        p.height = height;
        scaler.convert(file.frame(), width, height, p.pixels);
        {
          std::lock_guard lock(mutex_);
          // A seek may have come during decoding and emptied the queue; this picture belongs to
          // the old place and must not go in after that.
          if (!seekPending_) pictures_.push_back(std::move(p));
        }
        if (notice_) notice_();
        break;
      }
      case MediaFile::Got::Sound:
        // With a target of 10, sound at 9.96 passes (10.01) and sound at 9.90 does not (9.95).
        if (sink->sampleRate() > 0 && file.frameTime() + kSoundSlack >= skipBefore &&
            converter.convert(file.frame(), sink->sampleRate(), sink->channels(), samples))
          sink->push(samples, file.frameTime());
        break;
      case MediaFile::Got::End: {
        const double announced = file.videoDuration();
        // Announced 100 seconds, the pictures must reach 95; announced 10, they must reach 9. The
        // exception ends decode() and run() reports it as Failed.
        if (announced > 0 &&
            file.picturesEnd() < announced - std::max(kShortBySeconds, announced * 0.05))
          throw MediaError("the file ends before its announced duration: it is cut short");
        WorkerReport end;
        end.kind = WorkerReport::Kind::Ended;
        end.generation = generation;
        end.end = file.picturesEnd();
        report(end);
        // The thread stays alive, so a later seek can start decoding again.
        ended = true;
        break;
      }
    }
  }
}

}  // namespace orvo::platform::video
