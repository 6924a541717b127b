// Time per frame of playing the 640 x 360 benchmark clip the build encodes, the way the video
// player shows it: decoding through the platform's stream decoder, scaling into the
// letterbox, putting the frame on the video surface and drawing the stage. Printed as a
// ratio to the 1/30 s frame budget and to FFmpeg decoding the same frames alone (the raw
// library reading the same bytes from memory), measured frame by frame in turn (player,
// FFmpeg, FFmpeg, player, ...) after warm-up pairs, at three letterbox sizes:
//
//   400 x 225   the player in a page of the phone-shaped window
//   720 x 405   the player across the design width
//   1280 x 720  the player full screen
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"
#include "platform/video/MemorySource.h"
#include "platform/video/VideoSurface.h"
#include "platform/video/detail/FrameScaler.h"
#include "platform/video/detail/MediaFile.h"
#include "support/BenchRun.h"

using namespace orvo::platform;
using orvo::bench::Clock;
using orvo::bench::msSince;
using orvo::bench::quantile;

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 30;

const std::vector<uint8_t>& clip() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream in(std::string(TAVELO_CLIP_DIR) + "/bench.mp4", std::ios::binary);
    if (!in) throw std::runtime_error("no bench.mp4 (the build makes it)");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// FFmpeg on its own: the same bytes from memory, the video decoded frame by frame.
class RawDecoder {
 public:
  RawDecoder() {
    auto* buffer = static_cast<unsigned char*>(av_malloc(64 * 1024));
    io_ = avio_alloc_context(buffer, 64 * 1024, 0, this, &RawDecoder::read, nullptr,
                             &RawDecoder::seek);
    format_ = avformat_alloc_context();
    format_->pb = io_;
    if (avformat_open_input(&format_, nullptr, nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format_, nullptr) < 0)
      throw std::runtime_error("FFmpeg cannot open the clip");
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(format_->streams[stream_]->codecpar->codec_id);
    codec_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar);
    avcodec_open2(codec_, codec, nullptr);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
  }
  ~RawDecoder() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  RawDecoder(const RawDecoder&) = delete;
  RawDecoder& operator=(const RawDecoder&) = delete;

  // The next picture, from the start again after the last.
  const AVFrame& next() {
    for (;;) {
      if (avcodec_receive_frame(codec_, frame_) == 0) return *frame_;
      if (av_read_frame(format_, packet_) < 0) {
        av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_);
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
    }
  }

 private:
  static int read(void* self, uint8_t* out, int n) {
    auto* d = static_cast<RawDecoder*>(self);
    const int64_t left = static_cast<int64_t>(clip().size()) - d->position_;
    if (left <= 0) return AVERROR_EOF;
    const int count = static_cast<int>(std::min<int64_t>(n, left));
    std::memcpy(out, clip().data() + d->position_, static_cast<size_t>(count));
    d->position_ += count;
    return count;
  }
  static int64_t seek(void* self, int64_t offset, int whence) {
    auto* d = static_cast<RawDecoder*>(self);
    const auto size = static_cast<int64_t>(clip().size());
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE) return size;
    const int64_t base = whence == SEEK_CUR ? d->position_ : whence == SEEK_END ? size : 0;
    d->position_ = base + offset;
    return d->position_;
  }

  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  int64_t position_ = 0;
};

constexpr int kWarmUp = 20;
constexpr int kSamples = 300;

// The player's path for one frame: decoded through the stream's decoder, scaled into the
// surface's pixels, shown, and the stage drawn.
class PlayerPath {
 public:
  PlayerPath(int w, int h)
      : file_(source_, nullptr), stage_(std::make_shared<display::Stage>(w, h)), pixels_(w, h) {
    surface_->setDisplaySize(w, h);
    stage_->addChild(surface_);
  }
  void frame() {
    video::detail::MediaFile::Got got;
    while ((got = file_.next()) != video::detail::MediaFile::Got::Picture) {
      if (got == video::detail::MediaFile::Got::End) file_.seek(0);
    }
    const auto [pw, ph] = surface_->pixelSize();
    scaler_.convert(file_.frame(), pw, ph, frame_);
    surface_->showFrame(pw, ph, frame_);
    benchmark::DoNotOptimize(renderer_.render(*stage_, pixels_).size());
  }

 private:
  video::MemorySource source_{clip()};
  video::detail::MediaFile file_;
  video::detail::FrameScaler scaler_;
  std::shared_ptr<display::Stage> stage_;
  std::shared_ptr<video::VideoSurface> surface_ = std::make_shared<video::VideoSurface>();
  display::Surface pixels_;
  display::Renderer renderer_;
  std::vector<uint32_t> frame_;
};

struct Result {
  int width, height;
  std::vector<double> player, decoding;
};
std::vector<Result> results;

// One size: frames of the player and of FFmpeg alone, in turn (A, B, B, A, ...) after the
// warm-up pairs.
void BM_VideoFrames(benchmark::State& state) {
  Result result{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), {}, {}};
  for (auto _ : state) {
    state.PauseTiming();
    PlayerPath player(result.width, result.height);
    RawDecoder decoder;
    state.ResumeTiming();
    const auto timed = [](auto&& work) {
      const auto start = Clock::now();
      work();
      return msSince(start);
    };
    const auto playerFrame = [&] { return timed([&] { player.frame(); }); };
    const auto decoded = [&] {
      return timed([&] { benchmark::DoNotOptimize(decoder.next().data[0]); });
    };
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
      const bool playerFirst = i % 2 == 0;
      const double first = playerFirst ? playerFrame() : decoded();
      const double second = playerFirst ? decoded() : playerFrame();
      if (i < kWarmUp) continue;
      result.player.push_back(playerFirst ? first : second);
      result.decoding.push_back(playerFirst ? second : first);
    }
  }
  results.push_back(std::move(result));
}

BENCHMARK(BM_VideoFrames)
    ->Args({400, 225})
    ->Args({720, 405})
    ->Args({1280, 720})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void report() {
  std::printf(
      "\nPlaying the 640 x 360 clip (%u cores): %d frames of each after %d warm-up pairs, "
      "times in ms\n",
      std::thread::hardware_concurrency(), kSamples, kWarmUp);
  std::printf("  %-18s %10s %10s %10s %10s %14s %14s\n", "shown at", "player p50", "player p95",
              "FFmpeg p50", "FFmpeg p95", "of the budget", "x FFmpeg alone");
  for (Result& r : results) {
    const double a50 = quantile(r.player, 0.5), a95 = quantile(r.player, 0.95);
    const double b50 = quantile(r.decoding, 0.5), b95 = quantile(r.decoding, 0.95);
    char what[32];
    std::snprintf(what, sizeof what, "%d x %d", r.width, r.height);
    std::printf("  %-18s %10.3f %10.3f %10.3f %10.3f %14.3f %14.2f\n", what, a50, a95, b50, b95,
                a50 / kFrameBudgetMs, a50 / b50);
  }
  std::printf("  (the frame budget is 1/30 s, %.1f ms)\n", kFrameBudgetMs);
}

}  // namespace

int main(int argc, char** argv) { return orvo::bench::runThenReport(argc, argv, report); }
