// Touch scrolling of a framework list against hand-written Cairo/Pango drawing the same
// visible picture, in one run.
//
// A: a page listing rows (support/ListPage) on a headless stage. Flings start at several
//    places of the list, upward and downward: a press, eight finger moves one frame apart, the
//    release, then the fling until the list comes to rest. Every frame counts. A finger frame
//    is the frame tick, the input's handling (hit testing, tracking, the scroll) and the
//    raster; a flung frame is the tick and the raster. Raster is the drawing of what changed.
// B: the same visible picture drawn by hand (HandDrawnList) at the scroll position of each of
//    A's frames, right after it: A, B, A, B.
//
// A warm-up round of every fling goes first, then the rounds that count, at two screen sizes
// and with 1,000 and 5,000 rows. Printed: p50, p95, p99 and the worst frame of each kind, the
// ratios to B, and the goals at 720 x 1280 with 1,000 rows: fling raster p95 under 4 ms and
// p99 of all frames under 8.3 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "framework/component/VGroup.h"
#include "platform/display/Surface.h"
#include "platform/input/Event.h"
#include "support/BenchRun.h"
#include "support/ListPage.h"

using orvo::bench::Clock;
using orvo::bench::HandDrawnList;
using orvo::bench::ListPage;
using orvo::bench::msSince;
using orvo::bench::quantile;
using orvo::platform::display::Surface;

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr int kRounds = 4;  // the first is the warm-up
constexpr int kMoves = 8;

// Where a fling starts (a share of the longest scroll) and which way the finger goes.
struct Fling {
  double at;
  bool up;
};
constexpr Fling kFlings[] = {{0, true},    {0.25, true},  {0.5, true},
                             {0.5, false}, {0.75, false}, {1, false}};

struct Frames {
  std::vector<double> fingerRaster, fingerWhole, flungRaster, flungWhole, allWhole, hand;
};

struct Result {
  int width = 0, height = 0, rows = 0;
  Frames frames;
  double differing = 0;
  size_t perRound = 0;
};
std::vector<Result> results;

// One round: every fling of A, each of its frames followed by B drawing the same picture;
// the times are kept when `record`. Answers the number of frames.
size_t flingAll(ListPage& page, const HandDrawnList& hand, Surface& handSurface, Frames* record) {
  auto& stage = page.stage();
  auto& list = page.list();
  const double s = page.scale();
  const double x = page.width() / 2.0;
  size_t frames = 0;
  auto frame = [&](bool finger, auto&& input) {
    const auto start = Clock::now();
    input();
    const auto raster = Clock::now();
    benchmark::DoNotOptimize(stage.render().size());
    const double r = msSince(raster), whole = msSince(start);
    const auto handStart = Clock::now();
    hand.draw(handSurface, list.verticalScrollPosition());
    const double handMs = msSince(handStart);
    ++frames;
    if (!record) return;
    (finger ? record->fingerRaster : record->flungRaster).push_back(r);
    (finger ? record->fingerWhole : record->flungWhole).push_back(whole);
    record->allWhole.push_back(whole);
    record->hand.push_back(handMs);
  };
  for (const Fling& f : kFlings) {
    list.positionChange(0, f.at * list.verticalMaxScrollPosition());
    stage.advance(kFrameMs);
    stage.render();
    const double step = (f.up ? -50 : 50) * s;
    double y = page.height() * (f.up ? 0.8 : 0.3);
    frame(true, [&] { stage.press(x, y); });
    for (int i = 0; i < kMoves; ++i)
      frame(true, [&] {
        stage.advance(kFrameMs);
        stage.move(x, y += step);
      });
    frame(true, [&] {
      stage.advance(kFrameMs);
      stage.release(x, y);
    });
    for (int n = 0; list.hasEventListener(orvo::platform::input::Event::ENTER_FRAME) && n < 2000;
         ++n)
      frame(false, [&] { stage.advance(kFrameMs); });
  }
  return frames;
}

void BM_Scrolling(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int rows = static_cast<int>(state.range(2));
  Result result{width, height, rows, {}, 0, 0};
  for (auto _ : state) {
    state.PauseTiming();
    ListPage page(width, height, rows);
    HandDrawnList hand(page);
    Surface handSurface(width, height);
    state.ResumeTiming();
    for (int round = 0; round < kRounds; ++round) {
      result.perRound = flingAll(page, hand, handSurface, round > 0 ? &result.frames : nullptr);
      if (round == 0)
        result.differing = orvo::bench::differingPixels(page.stage().host().surface(), handSurface);
    }
  }
  state.counters["frames_per_round"] = double(result.perRound);
  results.push_back(std::move(result));
}

BENCHMARK(BM_Scrolling)
    ->Args({720, 1280, 1000})
    ->Args({1080, 1920, 1000})
    ->Args({720, 1280, 5000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void printLine(const char* what, std::vector<double> v, const std::vector<double>* baseline) {
  const double p50 = quantile(v, 0.5), p95 = quantile(v, 0.95), p99 = quantile(v, 0.99),
               worst = v.empty() ? 0 : v.back();
  std::printf("  %-32s %7.3f %7.3f %7.3f %7.3f", what, p50, p95, p99, worst);
  if (baseline) {
    std::vector<double> b = *baseline;
    const double b50 = quantile(b, 0.5), b95 = quantile(b, 0.95);
    std::printf("   %5.2f x %5.2f x", b50 > 0 ? p50 / b50 : 0, b95 > 0 ? p95 / b95 : 0);
  }
  std::printf("\n");
}

void report() {
  std::printf("\nScrolling (%u cores): %d rounds after a warm-up, %zu flings each, times in ms\n",
              std::thread::hardware_concurrency(), kRounds - 1, std::size(kFlings));
  for (const Result& r : results) {
    const Frames& f = r.frames;
    std::printf(
        "\n%d rows at %d x %d, %zu frames per round; the hand-drawn picture differs "
        "in %.2f%% of the pixels\n",
        r.rows, r.width, r.height, r.perRound, 100 * r.differing);
    std::printf("  %-32s %7s %7s %7s %7s   %s\n", "", "p50", "p95", "p99", "worst",
                "p50, p95 to hand-drawn");
    printLine("flung frames, raster", f.flungRaster, &f.hand);
    printLine("flung frames, whole", f.flungWhole, &f.hand);
    printLine("finger frames, raster", f.fingerRaster, &f.hand);
    printLine("finger frames, whole", f.fingerWhole, &f.hand);
    printLine("all frames, whole", f.allWhole, &f.hand);
    printLine("hand-drawn frames", f.hand, nullptr);
    if (r.width == 720 && r.height == 1280 && r.rows == 1000) {
      std::vector<double> raster = f.flungRaster, all = f.allWhole;
      const double p95 = quantile(raster, 0.95), p99 = quantile(all, 0.99);
      std::printf("  goal: fling raster p95 %.3f ms, under 4 ms: %s\n", p95,
                  p95 < 4 ? "met" : "NOT met");
      std::printf("  goal: all frames p99 %.3f ms, under 8.3 ms: %s (worst frame %.3f ms)\n", p99,
                  p99 < 8.3 ? "met" : "NOT met", all.empty() ? 0 : all.back());
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return orvo::bench::runThenReport(argc, argv, report); }
