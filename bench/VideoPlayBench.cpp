// Time per frame of playing the 640 x 360 benchmark clip the build encodes, the way the video
// player shows it: decoding through the platform's stream decoder, scaling into the
// letterbox, putting the frame on the video surface and drawing the stage. Printed as a
// ratio to the 1/30 s frame budget and to FFmpeg decoding the same frames alone (the raw
// library reading the same bytes from memory), measured in the same run, in turn (FFmpeg,
// player, FFmpeg, player) after a warm-up, at three letterbox sizes:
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
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Surface.h"
#include "platform/video/MemorySource.h"
#include "platform/video/VideoSurface.h"
#include "platform/video/detail/FrameScaler.h"
#include "platform/video/detail/MediaFile.h"

using namespace orvo::platform;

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

void BM_FfmpegDecoding(benchmark::State& state) {
  RawDecoder decoder;
  for (auto _ : state) benchmark::DoNotOptimize(decoder.next().data[0]);
}

// The player's path for one frame at a letterbox of w x h.
void BM_PlayerFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  video::MemorySource source(clip());
  video::detail::MediaFile file(source, nullptr);
  video::detail::FrameScaler scaler;
  auto stage = std::make_shared<display::Stage>(w, h);
  auto surface = std::make_shared<video::VideoSurface>();
  surface->setDisplaySize(w, h);
  stage->addChild(surface);
  display::Surface pixels(w, h);
  display::Renderer renderer;
  std::vector<uint32_t> frame;
  for (auto _ : state) {
    video::detail::MediaFile::Got got;
    while ((got = file.next()) != video::detail::MediaFile::Got::Picture) {
      if (got == video::detail::MediaFile::Got::End) file.seek(0);
    }
    const auto [pw, ph] = surface->pixelSize();
    scaler.convert(file.frame(), pw, ph, frame);
    surface->showFrame(pw, ph, frame);
    benchmark::DoNotOptimize(renderer.render(*stage, pixels).size());
  }
}

const int kSizes[][2] = {{400, 225}, {720, 405}, {1280, 720}};

void registerAll() {
  // In turn, after a warm-up: FFmpeg, player, FFmpeg, player.
  for (int round = 1; round <= 2; ++round) {
    const std::string suffix = "/round:" + std::to_string(round);
    benchmark::RegisterBenchmark(("BM_FfmpegDecoding" + suffix).c_str(), BM_FfmpegDecoding)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.3);
    auto* player =
        benchmark::RegisterBenchmark(("BM_PlayerFrame" + suffix).c_str(), BM_PlayerFrame);
    for (const auto& s : kSizes) player->Args({s[0], s[1]});
    player->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.3);
  }
}

// Collects the runs and prints each size as ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      // The rounds of one case are averaged: the name without its "/key:value" parts.
      std::string name;
      const std::string full = r.benchmark_name();
      for (size_t at = 0; at < full.size();) {
        const size_t end = std::min(full.find('/', at + 1), full.size());
        const std::string part = full.substr(at, end - at);
        if (part.find(':') == std::string::npos) name += part;
        at = end;
      }
      auto& [sum, n] = ms_[name];
      sum += r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1 : 1e-3);
      ++n;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double raw = average("BM_FfmpegDecoding");
    for (const auto& s : kSizes) {
      const double ms =
          average("BM_PlayerFrame/" + std::to_string(s[0]) + "/" + std::to_string(s[1]));
      if (ms <= 0) continue;
      std::printf(
          "640 x 360 clip shown at %4d x %-3d %.3f ms per frame = %.3f of the %.1f ms frame "
          "budget, %.2f x FFmpeg decoding alone (%.3f ms)\n",
          s[0], s[1], ms, ms / kFrameBudgetMs, kFrameBudgetMs, raw > 0 ? ms / raw : 0, raw);
    }
  }

 private:
  double average(const std::string& name) const {
    auto it = ms_.find(name);
    return it == ms_.end() || it->second.second == 0 ? 0 : it->second.first / it->second.second;
  }
  std::map<std::string, std::pair<double, int>> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
