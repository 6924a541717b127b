/*
 * Reads a media file through a ByteSource and yields its pictures and sound one frame at a time.
 * The constructor runs open(), which picks the demuxer from the first bytes, gives FFmpeg this
 * object's read and seek callbacks and starts the decoders. next() takes a frame a decoder has
 * ready, or else reads a packet, sends it on and asks again. Pictures and sound share frame_ and
 * frameTime_, so a caller must finish with one frame before asking for another. seek() moves the
 * demuxer and resets the decoders, after which next() goes on.
 */
#include "platform/video/detail/MediaFile.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/video/ByteSource.h"

namespace orvo::platform::video::detail {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// Damaged packets skipped before the file counts as unreadable.
constexpr int kMaxErrors = 32;
// The software decoders a file may use.
constexpr const char* kDecoders =
    "h264,hevc,mpeg4,h263,flv,vp6,vp6f,vp6a,mjpeg,aac,mp3float,mp3,pcm_s16le,pcm_s16be,"
    "pcm_u8,adpcm_swf,nellymoser,alac,opus";

std::string errorText(int status) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(status, text, sizeof text);
  return text;
}

// Compares whole names between commas, so "mp3" is not taken for the start of "mp3float". After
// the last name there is no comma: the end of the list stands in for it, and the next start lies
// past the end and stops the loop.
bool allowedDecoder(const AVCodec* codec) {
  if (!codec || !codec->name) return false;
  const std::string_view list(kDecoders), name(codec->name);
  for (size_t at = 0; at <= list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    if (list.substr(at, comma - at) == name) return true;
    at = comma + 1;
  }
  return false;
}

// The demuxer for the file's first bytes: the MP4 family by its first box, FLV by its
// signature; null for anything else.
const AVInputFormat* formatOf(const std::array<uint8_t, 12>& head, int64_t n) {
  if (n >= 4 && std::memcmp(head.data(), "FLV\x01", 4) == 0) return av_find_input_format("flv");
  if (n < 8) return nullptr;
  static constexpr const char* kBoxes[] = {"ftyp", "moov", "mdat", "free", "skip", "wide"};
  for (const char* box : kBoxes) {
    // A box starts with four bytes of size and then its four-letter type, so bytes 4 to 7 are
    // compared, which is why 8 bytes are needed.
    if (std::memcmp(head.data() + 4, box, 4) == 0) return av_find_input_format("mov");
  }
  return nullptr;
}

// Counts from the stream's own start, so that files whose time stamps begin late still start at 0.
// With a time base of 1/90000 and a start of 9000, the time stamp 99000 is 1 second.
double seconds(int64_t ts, const AVStream* stream) {
  const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  return static_cast<double>(ts - start) * av_q2d(stream->time_base);
}

}  // namespace

MediaFile::MediaFile(ByteSource& source, std::function<bool()> interrupted)
    : source_(source),
      interrupted_(std::move(interrupted)),
      packet_(av_packet_alloc()),
      frame_(av_frame_alloc()) {
  if (!packet_ || !frame_) throw MediaError("out of memory");
  open();
}

MediaFile::~MediaFile() = default;

// FFmpeg's read callback. The source's 0 for the end has to become AVERROR_EOF, and a failed read
// becomes AVERROR_EXIT, which next() reports as stopped. position_ moves by the bytes delivered,
// which may be fewer than asked for.
int MediaFile::readBytes(void* self, uint8_t* buffer, int size) {
  auto* m = static_cast<MediaFile*>(self);
  if (m->interrupted_ && m->interrupted_()) return AVERROR_EXIT;
  const int64_t n = m->source_.read(m->position_, buffer, size);
  if (n < 0) return AVERROR_EXIT;
  if (n == 0) return AVERROR_EOF;
  m->position_ += n;
  return static_cast<int>(n);
}

int64_t MediaFile::seekBytes(void* self, int64_t offset, int whence) {
  auto* m = static_cast<MediaFile*>(self);
  const int64_t size = m->source_.size();
  if (size < 0) return AVERROR_EXIT;
  // The force flag may be combined with the other values, so it is removed before they are
  // compared.
  whence &= ~AVSEEK_FORCE;
  // This asks for the size only; the position must stay as it is.
  if (whence == AVSEEK_SIZE) return size;
  // In a source of 1000 bytes, SEEK_END with -100 leads to 900 and with 0 to the end itself, while
  // 1 is refused and leaves position_ unchanged.
  int64_t base = 0;
  if (whence == SEEK_CUR)
    base = m->position_;
  else if (whence == SEEK_END)
    base = size;
  else if (whence != SEEK_SET)
    return AVERROR(EINVAL);
  // Nothing lies past the end: a demuxer that looks there finds the file cut short.
  if (offset > size - base || offset < -base) return AVERROR(EINVAL);
  m->position_ = base + offset;
  return m->position_;
}

// FFmpeg polls this during blocking work and gives up on a nonzero answer. Without an interrupted_
// function nothing is ever interrupted.
int MediaFile::interruptCheck(void* self) {
  auto* m = static_cast<MediaFile*>(self);
  return m->interrupted_ && m->interrupted_() ? 1 : 0;
}

// Takes the place of FFmpeg's own opener for further resources a demuxer asks for. open() stores
// this object in the context's opaque field, which is how the note reaches takeNotes().
int MediaFile::refuseOpen(AVFormatContext* s, AVIOContext**, const char*, int, AVDictionary**) {
  if (auto* m = static_cast<MediaFile*>(s->opaque))
    m->notes_.push_back("the file names another address or file; it is not opened");
  return AVERROR(EPERM);
}

void MediaFile::open() {
  std::array<uint8_t, 12> head{};
  int64_t got = 0;
  // One read may bring only part of the 12 bytes, so reading goes on until they are full or the
  // source ends. It bypasses position_, which stays 0, so FFmpeg later starts at the first byte
  // too.
  while (got < static_cast<int64_t>(head.size())) {
    const int64_t n = source_.read(got, head.data() + got, static_cast<int64_t>(head.size()) - got);
    if (n < 0) throw MediaError("the file cannot be read");
    if (n == 0) break;
    got += n;
  }
  const AVInputFormat* format = formatOf(head, got);
  if (!format) throw MediaError("not an MP4 or FLV file");

  // FFmpeg may free or replace this buffer, so it has to come from its own allocator.
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  if (!buffer) throw MediaError("out of memory");
  io_.reset(avio_alloc_context(buffer, kIoBufferBytes, 0, this, &MediaFile::readBytes, nullptr,
                               &MediaFile::seekBytes));
  if (!io_) {
    // No context was made to own the buffer, so IoFree will not release it.
    av_free(buffer);
    throw MediaError("out of memory");
  }

  AVFormatContext* context = avformat_alloc_context();
  if (!context) throw MediaError("out of memory");
  context->pb = io_.get();
  // Marks pb as the caller's, so closing the container leaves it to io_.
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  context->interrupt_callback = {&MediaFile::interruptCheck, this};
  context->io_open = &MediaFile::refuseOpen;
  context->opaque = this;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", "mov,flv", 0);
  av_dict_set(&options, "codec_whitelist", kDecoders, 0);
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  // On failure this call frees the context itself, so format_ takes it over only after success;
  // owning it earlier would free it twice.
  const int opened = avformat_open_input(&context, "", format, &options);
  av_dict_free(&options);
  if (opened < 0) throw MediaError("the file cannot be opened: " + errorText(opened));
  format_.reset(context);

  const int found = avformat_find_stream_info(format_.get(), nullptr);
  if (found < 0) throw MediaError("the file's streams cannot be read: " + errorText(found));
  videoIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (videoIndex_ < 0) throw MediaError("the file holds no video stream");
  const AVCodecParameters* picture = format_->streams[videoIndex_]->codecpar;
  // Checked before a decoder is opened. The product is taken in 64 bits, since two allowed int
  // sides could overflow int.
  if (picture->width <= 0 || picture->height <= 0 ||
      picture->width > display::BitmapData::kMaxSide ||
      picture->height > display::BitmapData::kMaxSide ||
      int64_t(picture->width) * picture->height > display::BitmapData::kMaxPixels)
    throw MediaError("the picture's size is not supported");
  video_ = openDecoder(videoIndex_);
  // Passing the video stream makes FFmpeg prefer sound that belongs with it.
  audioIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
  if (audioIndex_ >= 0) {
    const AVCodecParameters* sound = format_->streams[audioIndex_]->codecpar;
    if (sound->ch_layout.nb_channels < 1 || sound->ch_layout.nb_channels > 8 ||
        sound->sample_rate <= 0 || sound->sample_rate > 192000) {
      audioIndex_ = -1;  // a sound stream that makes no sense is left out
    } else {
      try {
        audio_ = openDecoder(audioIndex_);
      } catch (const MediaError& e) {
        // A sound decoder that fails does not fail the file: audio_ stays null, and that is what
        // the rest of the class tests.
        notes_.push_back(std::string("the sound is left out: ") + e.what());
        audioIndex_ = -1;
      }
    }
  }

  const AVStream* stream = format_->streams[videoIndex_];
  metadata_.width = picture->width;
  metadata_.height = picture->height;
  const AVRational aspect =
      av_guess_sample_aspect_ratio(format_.get(), format_->streams[videoIndex_], nullptr);
  // Pixels that are not square change the reported width and leave the height: 720 wide with an
  // aspect of 16:15 becomes 768. The decoded frames keep their stored size.
  if (aspect.num > 0 && aspect.den > 0 && aspect.num != aspect.den) {
    const double w = picture->width * av_q2d(aspect);
    if (w >= 1 && w <= display::BitmapData::kMaxSide) metadata_.width = static_cast<int>(w + 0.5);
  }
  // The container's duration counts in AV_TIME_BASE units, the stream's in its own time base,
  // hence the two conversions.
  if (format_->duration > 0)
    metadata_.duration = static_cast<double>(format_->duration) / AV_TIME_BASE;
  else if (stream->duration > 0)
    metadata_.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  const AVRational rate = stream->avg_frame_rate;
  // 25 pictures a second give 0.04 seconds each. A missing rate or one above 240 leaves the
  // default in place.
  if (rate.num > 0 && rate.den > 0 && av_q2d(rate) <= 240) pictureDuration_ = 1 / av_q2d(rate);
}

CodecHandle MediaFile::openDecoder(int streamIndex) {
  const AVCodecParameters* parameters = format_->streams[streamIndex]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (!allowedDecoder(codec)) throw MediaError("the codec is not supported");
  CodecHandle context(avcodec_alloc_context3(codec));
  if (!context) throw MediaError("out of memory");
  if (avcodec_parameters_to_context(context.get(), parameters) < 0)
    throw MediaError("the codec's settings cannot be read");
  // Lets the decoder interpret the time stamps of the packets it is sent.
  context->pkt_timebase = format_->streams[streamIndex]->time_base;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "codec_whitelist", kDecoders, 0);
  const int opened = avcodec_open2(context.get(), codec, &options);
  av_dict_free(&options);
  if (opened < 0) throw MediaError("the decoder cannot start: " + errorText(opened));
  return context;
}

double MediaFile::videoDuration() const {
  const AVStream* stream = format_->streams[videoIndex_];
  if (stream->duration > 0)
    return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  return metadata_.duration;
}

// Tolerates 32 errors and throws at the next. receive() sets the count back to 0 with each good
// frame of either stream, so only errors with no good frame between them add up.
void MediaFile::damaged(int status, const char* what) {
  if (++errors_ > kMaxErrors) throw MediaError(std::string(what) + ": " + errorText(status));
}

bool MediaFile::receive(AVCodecContext* codec, bool& done, bool picture) {
  if (done) return false;
  const int r = avcodec_receive_frame(codec, frame_.get());
  // The decoder wants another packet first; unlike its end, this leaves `done` unset so that it is
  // asked again.
  if (r == AVERROR(EAGAIN)) return false;
  if (r == AVERROR_EOF) {
    done = true;
    return false;
  }
  if (r < 0) {
    damaged(r, "the file cannot be decoded");
    return false;
  }
  const AVStream* stream = format_->streams[picture ? videoIndex_ : audioIndex_];
  const int64_t ts = frame_->best_effort_timestamp;
  if (picture) {
    // The size can change in mid-stream, so the check made in open() is repeated for each picture.
    if (frame_->width <= 0 || frame_->height <= 0 ||
        frame_->width > display::BitmapData::kMaxSide ||
        frame_->height > display::BitmapData::kMaxSide ||
        int64_t(frame_->width) * frame_->height > display::BitmapData::kMaxPixels)
      throw MediaError("a picture's size is not supported");
    // A picture without a time stamp starts where the pictures so far end: after 1.00 with a
    // duration of 0.04 it gets 1.00, and the end moves to 1.04.
    frameTime_ = ts == AV_NOPTS_VALUE ? picturesEnd_ : seconds(ts, stream);
    if (frame_->pkt_duration > 0)
      pictureDuration_ = static_cast<double>(frame_->pkt_duration) * av_q2d(stream->time_base);
    // The maximum keeps the end from moving back when a picture carries an earlier time.
    picturesEnd_ = std::max(picturesEnd_, frameTime_ + pictureDuration_);
  } else {
    // A time of -1 tells the caller that the sound's time is unknown.
    frameTime_ = ts == AV_NOPTS_VALUE ? -1 : seconds(ts, stream);
  }
  errors_ = 0;
  return true;
}

// A null packet tells the decoder that no more input comes and starts its draining. AVERROR_EOF
// and EAGAIN describe the decoder's state rather than bad data, so they do not count as damage.
void MediaFile::send(AVCodecContext* codec, const AVPacket* packet) {
  const int r = avcodec_send_packet(codec, packet);
  if (r < 0 && r != AVERROR_EOF && r != AVERROR(EAGAIN)) damaged(r, "the file cannot be decoded");
}

MediaFile::Got MediaFile::next() {
  for (;;) {
    if (receive(video_.get(), videoDone_, true)) return Got::Picture;
    if (audio_ && receive(audio_.get(), audioDone_, false)) return Got::Sound;
    // Draining, the decoders hold nothing more once neither gives a frame.
    if (endOfFile_) {
      // With both flags set, further calls answer End again until seek() clears them.
      videoDone_ = audioDone_ = true;
      return Got::End;
    }
    const int r = av_read_frame(format_.get(), packet_.get());
    if (r == AVERROR_EOF) {
      // The decoders give what they still hold, then their end.
      endOfFile_ = true;
      send(video_.get(), nullptr);
      if (audio_) send(audio_.get(), nullptr);
      continue;
    }
    if (r == AVERROR_EXIT) throw MediaError("stopped");
    // A failed read ends the file at once; the allowance in damaged() covers decoding errors only.
    if (r < 0) throw MediaError("the file is damaged: " + errorText(r));
    if (packet_->stream_index == videoIndex_)
      send(video_.get(), packet_.get());
    else if (audio_ && packet_->stream_index == audioIndex_)
      send(audio_.get(), packet_.get());
    // The same packet is used for each read, so its data is released here, also for packets of
    // streams that are not decoded.
    av_packet_unref(packet_.get());
  }
}

// Turns seconds into the stream's ticks, the reverse of seconds(): 2 seconds at a time base of
// 1/90000 with a start of 9000 is 189000. The jump lands on a key frame that may lie well before
// the target, so the next pictures can have earlier times.
void MediaFile::seek(double target) {
  const AVStream* stream = format_->streams[videoIndex_];
  const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  const int64_t ts =
      start + static_cast<int64_t>(std::max(0.0, target) / av_q2d(stream->time_base));
  // If no key frame can be found that way, the second try accepts other frames too.
  if (av_seek_frame(format_.get(), videoIndex_, ts, AVSEEK_FLAG_BACKWARD) < 0)
    av_seek_frame(format_.get(), videoIndex_, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
  // Drops frames held from the old position and ends any draining; a decoder that has been drained
  // takes no packets until it is flushed.
  avcodec_flush_buffers(video_.get());
  if (audio_) avcodec_flush_buffers(audio_.get());
  endOfFile_ = videoDone_ = audioDone_ = false;
  // picturesEnd_ only grows while decoding, so after a jump back the old end would otherwise
  // remain.
  picturesEnd_ = 0;
}

}  // namespace orvo::platform::video::detail
