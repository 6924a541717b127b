// Encodes the video clips the tests, the demo data and the benchmark play, with FFmpeg's own
// encoders, so that the repository holds their recipes rather than media files:
//   lesson.mp4   160 x 120, 2 s at 25 frames a second, MPEG-4 Visual video and AAC sound
//   lesson.flv   the same pictures and sound as Sorenson H.263 and AAC in FLV
//   bench.mp4    640 x 360, 4 s at 30 frames a second, MPEG-4 Visual video of a moving
//                pattern, no sound
// The lesson's picture is a solid ground that is kLessonColours[0] for the first second and
// kLessonColours[1] after it, with a white square moving along its top edge; the sound a
// 440 Hz tone. Encoding runs on one thread, so the files come out the same every time.
//   tavelo-clips OUTDIR
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kLessonColours[] = {0xD04030, 0x3050C0};

struct ClipRecipe {
  const char* file;
  const char* format;
  AVCodecID video;
  int width, height, fps;
  double seconds;
  bool sound;
  // A moving pattern over the whole picture instead of the solid ground, so that decoding
  // has the work of a filmed scene.
  bool busy;
};

void check(int status, const char* what) {
  if (status < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

template <class T>
T* required(T* p, const char* what) {
  if (!p) throw std::runtime_error(std::string(what) + " failed");
  return p;
}

// One encoder feeding one stream of the output.
struct Track {
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  ~Track() { avcodec_free_context(&codec); }
};

void drain(AVFormatContext* out, Track& t, AVFrame* frame) {
  check(avcodec_send_frame(t.codec, frame), "encoding");
  AVPacket* packet = required(av_packet_alloc(), "a packet");
  for (;;) {
    const int r = avcodec_receive_packet(t.codec, packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    check(r, "encoding");
    // A picture lasts one frame; without a duration the MP4 muxer's edit list would end at
    // the last picture's start and hide it.
    if (packet->duration == 0 && t.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
    av_packet_rescale_ts(packet, t.codec->time_base, t.stream->time_base);
    packet->stream_index = t.stream->index;
    check(av_interleaved_write_frame(out, packet), "writing");
  }
  av_packet_free(&packet);
}

// The picture of frame `index`: the ground of its second (or the pattern), the square at its
// place.
void paint(std::vector<uint32_t>& rgb, const ClipRecipe& s, int index) {
  const double t = double(index) / s.fps;
  if (s.busy) {
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const double u = x / 40.0 + t * 2, v = y / 30.0 - t;
        auto channel = [](double w) { return static_cast<uint32_t>(127.5 + 127.5 * std::sin(w)); };
        rgb[size_t(y) * s.width + x] = channel(u) << 16 | channel(v + u / 2) << 8 |
                                       channel(std::hypot(x - s.width / 2.0, y) / 25 - t * 3);
      }
    return;
  }
  const uint32_t ground = kLessonColours[t < 1 ? 0 : 1];
  std::fill(rgb.begin(), rgb.end(), ground);
  const int side = s.height / 8;
  const int x0 = static_cast<int>((s.width - side) * std::fmod(t / 2, 1.0));
  for (int y = 0; y < side; ++y)
    for (int x = x0; x < x0 + side; ++x) rgb[size_t(y) * s.width + x] = 0xFFFFFF;
}

void encode(const ClipRecipe& s, const std::filesystem::path& folder) {
  const std::string path = (folder / s.file).string();
  AVFormatContext* out = nullptr;
  check(avformat_alloc_output_context2(&out, nullptr, s.format, path.c_str()), "the muxer");

  Track video;
  const AVCodec* videoCodec = required(avcodec_find_encoder(s.video), "the video encoder");
  video.codec = required(avcodec_alloc_context3(videoCodec), "the video encoder");
  video.codec->width = s.width;
  video.codec->height = s.height;
  video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  video.codec->time_base = AVRational{1, s.fps};
  video.codec->framerate = AVRational{s.fps, 1};
  video.codec->gop_size = s.fps;
  video.codec->bit_rate = int64_t(s.width) * s.height * 12;
  video.codec->thread_count = 1;
  if (out->oformat->flags & AVFMT_GLOBALHEADER) video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(video.codec, videoCodec, nullptr), "opening the video encoder");
  video.stream = required(avformat_new_stream(out, nullptr), "a video stream");
  video.stream->time_base = video.codec->time_base;
  check(avcodec_parameters_from_context(video.stream->codecpar, video.codec), "video parameters");

  Track audio;
  if (s.sound) {
    const AVCodec* audioCodec = required(avcodec_find_encoder(AV_CODEC_ID_AAC), "the AAC encoder");
    audio.codec = required(avcodec_alloc_context3(audioCodec), "the AAC encoder");
    audio.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio.codec->sample_rate = 44100;
    av_channel_layout_default(&audio.codec->ch_layout, 2);
    audio.codec->bit_rate = 64000;
    audio.codec->time_base = AVRational{1, 44100};
    audio.codec->thread_count = 1;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) audio.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(audio.codec, audioCodec, nullptr), "opening the AAC encoder");
    audio.stream = required(avformat_new_stream(out, nullptr), "an audio stream");
    audio.stream->time_base = audio.codec->time_base;
    check(avcodec_parameters_from_context(audio.stream->codecpar, audio.codec), "audio parameters");
  }

  check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "opening the output");
  check(avformat_write_header(out, nullptr), "writing the header");

  SwsContext* toYuv =
      required(sws_getContext(s.width, s.height, AV_PIX_FMT_RGB32, s.width, s.height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr),
               "the converter");
  AVFrame* picture = required(av_frame_alloc(), "a frame");
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = s.width;
  picture->height = s.height;
  check(av_frame_get_buffer(picture, 0), "a frame buffer");
  std::vector<uint32_t> rgb(size_t(s.width) * s.height);
  const int frames = static_cast<int>(s.seconds * s.fps);

  AVFrame* sound = nullptr;
  int64_t samplesDone = 0;
  const int64_t samplesWanted = static_cast<int64_t>(s.seconds * 44100);
  if (s.sound) {
    sound = required(av_frame_alloc(), "a frame");
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = 44100;
    sound->nb_samples = audio.codec->frame_size;
    check(av_channel_layout_copy(&sound->ch_layout, &audio.codec->ch_layout), "channels");
    check(av_frame_get_buffer(sound, 0), "a frame buffer");
  }

  for (int i = 0; i < frames; ++i) {
    paint(rgb, s, i);
    check(av_frame_make_writable(picture), "a writable frame");
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(rgb.data())};
    const int strides[1] = {s.width * 4};
    sws_scale(toYuv, planes, strides, 0, s.height, picture->data, picture->linesize);
    picture->pts = i;
    drain(out, video, picture);
    // The sound up to the end of this picture.
    const int64_t until = std::min(samplesWanted, int64_t(i + 1) * 44100 / s.fps);
    while (s.sound && samplesDone + sound->nb_samples <= until) {
      check(av_frame_make_writable(sound), "a writable frame");
      for (int c = 0; c < 2; ++c) {
        auto* data = reinterpret_cast<float*>(sound->data[c]);
        for (int k = 0; k < sound->nb_samples; ++k)
          data[k] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440 * (samplesDone + k) / 44100));
      }
      sound->pts = samplesDone;
      samplesDone += sound->nb_samples;
      drain(out, audio, sound);
    }
  }
  drain(out, video, nullptr);
  if (s.sound) drain(out, audio, nullptr);
  check(av_write_trailer(out), "writing the trailer");

  av_frame_free(&sound);
  av_frame_free(&picture);
  sws_freeContext(toYuv);
  avio_closep(&out->pb);
  avformat_free_context(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavelo-clips OUTDIR\n");
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);
  const ClipRecipe clips[] = {
      {"lesson.mp4", "mp4", AV_CODEC_ID_MPEG4, 160, 120, 25, 2, true, false},
      {"lesson.flv", "flv", AV_CODEC_ID_FLV1, 160, 120, 25, 2, true, false},
      {"bench.mp4", "mp4", AV_CODEC_ID_MPEG4, 640, 360, 30, 4, false, true},
  };
  try {
    for (const ClipRecipe& c : clips) encode(c, folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavelo-clips: %s\n", e.what());
    return 1;
  }
  return 0;
}
