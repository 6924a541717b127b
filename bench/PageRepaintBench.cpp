// Repainting a framework page against hand-written Cairo/Pango drawing the same visible
// picture, alternating in one run.
//
// A: a page listing rows (support/ListPage: the root system component, a page stack, a Page
//    with a title bar and a scrolling VGroup of rows) drawn whole again into a surface of the
//    stage's size, as after the window lost its pixels.
// B: the same picture drawn by hand (HandDrawnList).
//
// The page holds 11 rows (all of them show), 1,000 and 10,000 rows (11 show), on a 720 x 1280
// and a 1080 x 1920 screen, scrolled to the middle of the list. After a warm-up, each sample
// draws A once and B once, alternating which goes first; printed are the medians and p95 of
// both, the ratio of the medians, and the goal: the 1,000-row page within 1.3 x of B.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "framework/component/VGroup.h"
#include "platform/display/Renderer.h"
#include "platform/display/Surface.h"
#include "support/BenchRun.h"
#include "support/ListPage.h"

using orvo::bench::Clock;
using orvo::bench::HandDrawnList;
using orvo::bench::ListPage;
using orvo::bench::msSince;
using orvo::bench::quantile;
using orvo::platform::display::Renderer;
using orvo::platform::display::Surface;

namespace {

constexpr int kWarmUp = 20;
constexpr int kSamples = 200;

struct Result {
  int width, height, rows;
  std::vector<double> framework, hand;
  double differing = 0;
};
std::vector<Result> results;

void BM_PageRepaint(benchmark::State& state) {
  Result result{static_cast<int>(state.range(0)),
                static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)),
                {},
                {},
                0};
  for (auto _ : state) {
    state.PauseTiming();
    ListPage page(result.width, result.height, result.rows);
    auto& list = page.list();
    list.positionChange(0, list.verticalMaxScrollPosition() / 2);
    HandDrawnList hand(page);
    Surface a(result.width, result.height), b(result.width, result.height);
    Renderer renderer;
    state.ResumeTiming();
    auto drawA = [&] {
      const auto start = Clock::now();
      renderer.invalidateAll();
      benchmark::DoNotOptimize(renderer.render(page.stage().stage(), a).size());
      return msSince(start);
    };
    auto drawB = [&] {
      const auto start = Clock::now();
      hand.draw(b, list.verticalScrollPosition());
      return msSince(start);
    };
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
      const bool aFirst = i % 2 == 0;
      const double first = aFirst ? drawA() : drawB();
      const double second = aFirst ? drawB() : drawA();
      if (i < kWarmUp) continue;
      result.framework.push_back(aFirst ? first : second);
      result.hand.push_back(aFirst ? second : first);
    }
    result.differing = orvo::bench::differingPixels(a, b);
  }
  results.push_back(std::move(result));
}

BENCHMARK(BM_PageRepaint)
    ->Args({720, 1280, 11})
    ->Args({720, 1280, 1000})
    ->Args({720, 1280, 10000})
    ->Args({1080, 1920, 11})
    ->Args({1080, 1920, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void report() {
  std::printf("\nPage repaint (%u cores): %d samples of each after %d warm-up pairs, times in ms\n",
              std::thread::hardware_concurrency(), kSamples, kWarmUp);
  std::printf("  %-26s %9s %9s %9s %9s %9s  %s\n", "", "page p50", "page p95", "hand p50",
              "hand p95", "ratio", "pixels differing");
  for (Result& r : results) {
    const double a50 = quantile(r.framework, 0.5), a95 = quantile(r.framework, 0.95);
    const double b50 = quantile(r.hand, 0.5), b95 = quantile(r.hand, 0.95);
    char what[64];
    std::snprintf(what, sizeof what, "%d rows at %d x %d", r.rows, r.width, r.height);
    std::printf("  %-26s %9.3f %9.3f %9.3f %9.3f %7.2f x  %.2f%%\n", what, a50, a95, b50, b95,
                a50 / b50, 100 * r.differing);
    if (r.rows == 1000)
      std::printf("  goal at %d x %d: the 1,000-row page within 1.3 x of hand-drawn: %.2f x, %s\n",
                  r.width, r.height, a50 / b50, a50 / b50 <= 1.3 ? "met" : "NOT met");
  }
}

}  // namespace

int main(int argc, char** argv) { return orvo::bench::runThenReport(argc, argv, report); }
