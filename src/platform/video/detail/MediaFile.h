#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/video/VideoStream.h"
#include "platform/video/detail/AvHandles.h"

namespace orvo::platform::video {
class ByteSource;
}

namespace orvo::platform::video::detail {

// A file that cannot be read on: not a supported container, damaged, or asking for what is
// refused. The text is for the debug trace.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One media file demuxed and decoded with FFmpeg, read only through a ByteSource: FFmpeg
// opens no address or file itself (no protocol, no reference to another file is followed)
// and only the MP4-family and FLV demuxers and a fixed set of software decoders are used.
// The picture stream is the file's best video stream; its best audio stream, if any, is
// decoded too. Not thread-safe: one thread uses it.
class MediaFile {
 public:
  enum class Got { Picture, Sound, End };

  // Opens the file. `interrupted` is asked while FFmpeg works and waits; once it answers
  // true every call ends with MediaError. Raises MediaError for anything but an MP4-family
  // or FLV file with a video stream of a supported codec and size.
  MediaFile(ByteSource& source, std::function<bool()> interrupted);
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  const VideoMetadata& metadata() const { return metadata_; }
  bool hasSound() const { return static_cast<bool>(audio_); }
  // The sound's frames a second and channels (0 without sound).
  int soundRate() const { return audio_ ? audio_->sample_rate : 0; }
  int soundChannels() const { return audio_ ? audio_->ch_layout.nb_channels : 0; }

  // Decodes on to the next picture or sound frame, or the end of the file. A damaged
  // packet now and then is skipped; a file that cannot be read on raises MediaError.
  Got next();
  // The frame next() answered and its time in seconds (valid until the next call).
  const AVFrame& frame() const { return *frame_; }
  double frameTime() const { return frameTime_; }
  // How long the last picture shows.
  double pictureDuration() const { return pictureDuration_; }
  // Where the pictures decoded so far end (seconds), and how long the video stream says it
  // is (0 when it does not say).
  double picturesEnd() const { return picturesEnd_; }
  double videoDuration() const;

  // Goes back to the last key frame at or before `seconds`; decoding goes on from there.
  void seek(double seconds);
  // Lines for the debug trace gathered since the last call (the trace belongs to the main
  // loop, and this class runs on the decoding thread).
  std::vector<std::string> takeNotes() { return std::exchange(notes_, {}); }

 private:
  static int readBytes(void* self, uint8_t* buffer, int size);
  static int64_t seekBytes(void* self, int64_t offset, int whence);
  static int interruptCheck(void* self);
  static int refuseOpen(AVFormatContext* s, AVIOContext** pb, const char* url, int flags,
                        AVDictionary** options);

  void open();
  CodecHandle openDecoder(int streamIndex);
  // Takes a frame from `codec` into frame_; false when it has none now.
  bool receive(AVCodecContext* codec, bool& done, bool picture);
  void send(AVCodecContext* codec, const AVPacket* packet);
  void damaged(int status, const char* what);

  ByteSource& source_;
  std::function<bool()> interrupted_;
  int64_t position_ = 0;
  // Declared before the container, which reads through it and goes first.
  IoHandle io_;
  FormatHandle format_;
  CodecHandle video_;
  CodecHandle audio_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  PacketHandle packet_;
  FrameHandle frame_;
  VideoMetadata metadata_;
  double frameTime_ = 0;
  double pictureDuration_ = 0.04;
  double picturesEnd_ = 0;
  bool endOfFile_ = false;
  bool videoDone_ = false;
  bool audioDone_ = false;
  int errors_ = 0;
  std::vector<std::string> notes_;
};

}  // namespace orvo::platform::video::detail
