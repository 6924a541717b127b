/*
 * Decides which kind of stream callers get and passes a stream's events to its listener. An
 * installed factory takes precedence; without one, create() makes an FfmpegStream.
 */
#include "platform/video/VideoStream.h"

#include <utility>

#include "platform/video/FfmpegStream.h"

namespace orvo::platform::video {

namespace {

VideoStream::Factory& installed() {
  // Built on first use, so it is ready even for a call made during static initialisation.
  static VideoStream::Factory factory;
  return factory;
}

}  // namespace

VideoStream::~VideoStream() = default;

std::unique_ptr<VideoStream> VideoStream::create() {
  if (const Factory& f = installed()) return f();
  return std::make_unique<FfmpegStream>();
}

VideoStream::Factory VideoStream::setFactory(Factory factory) {
  return std::exchange(installed(), std::move(factory));
}

void VideoStream::reportMetadata(const VideoMetadata& metadata) const {
  // A copy: the callback may destroy this stream's owner, and with it the stream.
  if (auto callback = events_.metadata) callback(metadata);
}

void VideoStream::reportStatus(StreamStatus status, const std::u16string& detail) const {
  // Copied for the same reason as above.
  if (auto callback = events_.status) callback(status, detail);
}

}  // namespace orvo::platform::video
