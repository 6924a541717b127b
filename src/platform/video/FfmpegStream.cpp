#include "platform/video/FfmpegStream.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "platform/debug/Trace.h"
#include "platform/storage/AppStorage.h"
#include "platform/value/Utf.h"
#include "platform/video/AudioSink.h"
#include "platform/video/Spool.h"
#include "platform/video/SpoolFetcher.h"
#include "platform/video/StreamWorker.h"
#include "platform/video/VideoSurface.h"

namespace orvo::platform::video {

namespace {

// Bytes that must be loaded ahead when the file's rate is not known yet.
constexpr int64_t kMinimumAhead = 64 * 1024;
// A picture this close to the position is due.
constexpr double kDueSlack = 0.005;

bool playable(const std::u16string& address) {
  return address.starts_with(u"http://") || address.starts_with(u"https://");
}

// The cache folder's video spools: under the app's data folder, else the system's temporary
// folder (the spool file has no name either way).
std::filesystem::path spoolFolder() {
  const std::filesystem::path data = storage::AppStorage::dataFolder();
  if (!data.empty()) return data / "cache" / "video";
  return std::filesystem::temp_directory_path() / "tavelo-video";
}

}  // namespace

FfmpegStream::FfmpegStream() = default;

FfmpegStream::~FfmpegStream() { close(); }

void FfmpegStream::attachSurface(std::shared_ptr<VideoSurface> surface) { surface_ = surface; }

void FfmpegStream::play(const std::u16string& address) {
  close();
  loop_ = loop::MainLoop::current();
  if (!loop_) {
    debug::Trace::write(u"video: no main loop to play on");
    return;
  }
  session_ = std::make_shared<int>(0);
  metadata_.reset();
  paused_ = started_ = atEnd_ = restartAfterSeek_ = false;
  buffering_ = seeking_ = true;
  base_ = 0;
  running_ = false;
  generation_ = 0;
  end_.reset();
  const std::weak_ptr<int> session = session_;
  wake_ = loop_->addWakeSource([this, session] {
    if (session.lock()) poll();
  });
  if (!playable(address)) {
    pending_.emplace_back(StreamStatus::Failed, u"only http and https addresses can be played");
    wake_.signal();
    return;
  }
  try {
    spool_ = std::make_shared<Spool>(spoolFolder());
    // The worker's thread wakes the loop when it has a report or a picture, or waits for
    // bytes that may have to be asked for.
    const loop::WakeSource wake = wake_;
    spool_->setWaitNotice([wake] { wake.signal(); });
    fetcher_ = std::make_unique<SpoolFetcher>(value::toUtf8(address), spool_,
                                              SpoolFetcher::kPieceBytes, [wake] { wake.signal(); });
    worker_ = std::make_unique<StreamWorker>(
        spool_,
        [](int rate, int channels, std::string& why) {
          return std::shared_ptr<AudioSink>(AudioSink::open(rate, channels, &why));
        },
        [wake] { wake.signal(); });
    fetcher_->poll();
  } catch (const std::exception& e) {
    pending_.emplace_back(StreamStatus::Failed, value::fromUtf8(e.what()));
    wake_.signal();
  }
}

void FfmpegStream::pause() {
  if (!session_ || paused_) return;
  paused_ = true;
  setRunning(false);
  pending_.emplace_back(StreamStatus::Paused, u"");
  wake_.signal();
}

void FfmpegStream::resume() {
  if (!session_ || !paused_) return;
  paused_ = false;
  pending_.emplace_back(StreamStatus::Resumed, u"");
  wake_.signal();
}

void FfmpegStream::seek(double seconds) {
  if (!std::isfinite(seconds)) return;
  double limit = metadata_ && metadata_->duration > 0 ? metadata_->duration : seconds;
  seconds = std::clamp(seconds, 0.0, std::max(0.0, limit));
  setRunning(false);
  base_ = seconds;
  if (!worker_) return;
  worker_->seek(seconds, ++generation_);
  seeking_ = true;
  end_.reset();
  if (atEnd_) restartAfterSeek_ = true;
  atEnd_ = false;
  if (sink_) sink_->clear();
  wake_.signal();
}

void FfmpegStream::close() {
  base_ = time();
  running_ = false;
  fetcher_.reset();
  // The spool lets a read that waits go, so the worker can stop.
  if (spool_) spool_->close();
  worker_.reset();
  // The loop may be gone already (or be another one now): then there is nothing to remove.
  if (loop_ && loop_ == loop::MainLoop::current()) {
    if (wake_.id()) loop_->removeWakeSource(wake_.id());
    if (ticker_) loop_->cancel(ticker_);
  }
  wake_ = {};
  ticker_ = 0;
  sink_.reset();
  spool_.reset();
  pending_.clear();
  session_.reset();
  if (auto surface = surface_.lock()) surface->clear();
}

double FfmpegStream::time() const {
  double t = base_;
  if (running_ && loop_) t += (loop_->now() - anchorMs_) / 1000;
  if (end_) t = std::min(t, *end_);
  return t;
}

void FfmpegStream::setBufferTime(double seconds) {
  if (std::isfinite(seconds)) bufferTime_ = std::max(0.0, seconds);
}

void FfmpegStream::setVolume(double volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (sink_) sink_->setVolume(volume_);
}

int64_t FfmpegStream::bytesLoaded() const { return spool_ ? spool_->loaded() : 0; }

int64_t FfmpegStream::bytesTotal() const {
  return spool_ ? std::max<int64_t>(0, spool_->knownSize()) : 0;
}

void FfmpegStream::setRunning(bool running) {
  if (running == running_) return;
  base_ = time();
  anchorMs_ = loop_ ? loop_->now() : 0;
  running_ = running;
}

bool FfmpegStream::deliver(StreamStatus status, const std::u16string& detail) {
  // The session ends when a callback closes or plays this stream, or destroys it: then no
  // member may be touched any more.
  const std::weak_ptr<int> token = session_;
  reportStatus(status, detail);
  return !token.expired();
}

void FfmpegStream::fail(const std::u16string& why) {
  debug::Trace::write(u"video: " + why);
  // close() ends the session; the two reports still go out under it.
  std::shared_ptr<int> session = std::move(session_);
  close();
  session_ = std::move(session);
  if (!deliver(StreamStatus::Failed, why)) return;
  if (!deliver(StreamStatus::Closed)) return;
  session_.reset();
}

bool FfmpegStream::buffered() const {
  if (end_ || spool_->complete()) return true;
  int64_t need = kMinimumAhead;
  const int64_t size = spool_->knownSize();
  if (metadata_ && metadata_->duration > 0 && size > 0)
    need = static_cast<int64_t>(bufferTime_ * static_cast<double>(size) / metadata_->duration);
  return spool_->loadedAhead() >= std::min(need, std::max<int64_t>(0, size));
}

void FfmpegStream::showDuePictures() {
  std::optional<DecodedPicture> latest;
  while (auto t = worker_->frontTime(generation_)) {
    // The first picture after a start or seek shows at once; then each at its time.
    if (!seeking_ && *t > time() + kDueSlack) break;
    latest = worker_->pop();
    seeking_ = false;
  }
  if (!latest) return;
  if (auto surface = surface_.lock())
    surface->showFrame(latest->width, latest->height, latest->pixels);
}

void FfmpegStream::poll() {
  const std::weak_ptr<int> token = session_;
  while (!pending_.empty()) {
    auto [status, detail] = pending_.front();
    pending_.pop_front();
    if (status == StreamStatus::Failed) return fail(detail);
    if (!deliver(status, detail)) return;
  }
  if (!worker_) return;
  fetcher_->poll();
  for (const WorkerReport& r : worker_->takeReports()) {
    switch (r.kind) {
      case WorkerReport::Kind::Metadata:
        metadata_ = r.metadata;
        reportMetadata(r.metadata);
        if (token.expired()) return;
        break;
      case WorkerReport::Kind::Failed:
        return fail(r.detail);
      case WorkerReport::Kind::Ended:
        if (r.generation == generation_) end_ = r.end;
        break;
      case WorkerReport::Kind::Note:
        debug::Trace::write(u"video: " + r.detail);
        break;
    }
  }
  if (spool_->failed()) return fail(spool_->failure());
  if (!sink_ && (sink_ = worker_->sink())) sink_->setVolume(volume_);
  auto surface = surface_.lock();
  if (surface) {
    const auto [w, h] = surface->pixelSize();
    worker_->setPictureSize(w, h);
  }

  const bool queued = worker_->frontTime(generation_).has_value();
  if (buffering_) {
    if ((queued || end_) && buffered()) buffering_ = false;
  } else if (!queued && !end_ && spool_->readerWaiting() && !spool_->complete()) {
    buffering_ = true;
  }
  showDuePictures();
  if (seeking_ && end_) {
    // Nothing to show from the seek's target on: the stream stands at the end.
    seeking_ = false;
    base_ = std::min(base_, *end_);
  }
  const bool run = metadata_ && !paused_ && !seeking_ && !buffering_ && !atEnd_;
  if (run && !running_) {
    setRunning(true);
    if (!started_ || restartAfterSeek_) {
      started_ = true;
      restartAfterSeek_ = false;
      if (!deliver(StreamStatus::Started)) return;
    }
  } else if (!run && running_) {
    setRunning(false);
  }
  if (end_ && !atEnd_ && !seeking_ && !worker_->frontTime(generation_) &&
      time() >= *end_ - kDueSlack) {
    setRunning(false);
    base_ = *end_;
    atEnd_ = true;
    if (!deliver(StreamStatus::Stopped)) return;
  }
  if (sink_) sink_->setClock(time(), running_);
  followClock();
}

void FfmpegStream::followClock() {
  if (running_ && !ticker_) {
    const std::weak_ptr<int> session = session_;
    ticker_ = loop_->addTimer(kTickMs, 0, [this, session] {
      if (session.lock()) poll();
    });
  } else if (!running_ && ticker_) {
    loop_->cancel(ticker_);
    ticker_ = 0;
  }
}

}  // namespace orvo::platform::video
