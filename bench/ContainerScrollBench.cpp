// Touch scrolling of a long list against the frame budget.
//
// The list is a VGroup filling a 720 x 1280 headless stage with 1,000 rows, each row a
// component holding an icon, a badge and three text fields. One fling is a press, eight
// moves of 60 pixels a frame apart and the release; then the list flings and comes to rest.
//
//   fling frame:  one frame of that fling (the per-frame tick and drawing what changed),
//                 median and worst over every frame of every fling
//   build:        making, adding and laying out the 1,000 rows and refreshing the list
//
// Each is printed as a ratio to the 16.7 ms frame budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/component/VGroup.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/input/Event.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using orvo::framework::component::UIComponent;
using orvo::framework::component::VGroup;
using orvo::platform::headless::HeadlessStage;
using orvo::platform::text::TextField;
using orvo::platform::text::TextFormat;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kRows = 1000;
constexpr double kRowHeight = 120;
constexpr double kFrameBudgetMs = 16.7;
constexpr double kFrameMs = 1000.0 / 60;

std::shared_ptr<TextField> text(const std::u16string& s, double x, double y, double w, double size,
                                uint32_t color) {
  auto field = std::make_shared<TextField>();
  TextFormat format;
  format.font = u"Noto Sans CJK SC";
  format.size = size;
  format.color = color;
  field->setDefaultTextFormat(format);
  field->setText(s);
  field->setX(x);
  field->setY(y);
  field->setWidth(w);
  field->setHeight(size * 1.6);
  return field;
}

std::shared_ptr<UIComponent> component(double x, double y, double w, double h, uint32_t color) {
  auto c = std::make_shared<UIComponent>();
  c->moveTo(x, y);
  c->setBackgroundColor(color);
  c->setCornerRadius(12);
  c->sizeChange(w, h);
  return c;
}

// One row: a white band with an icon, a title, a subtitle, a time and a count badge.
std::shared_ptr<UIComponent> row(int i) {
  auto r = component(0, 0, kWidth, kRowHeight, i % 2 ? 0xFFFFFF : 0xF6F6F6);
  r->setCornerRadius(0);
  r->refresh();
  r->addChild(component(20, 20, 80, 80, 0x17B3ED));
  r->addChild(text(u"周六上午A班 第" + std::u16string(1, u'0' + i % 10) + u"课", 120, 18, 420, 27,
                   0x000000));
  r->addChild(text(u"钢琴基础 · 王老师 · 教室" + std::u16string(1, u'1' + i % 9), 120, 66, 420, 20,
                   0x909090));
  r->addChild(text(u"09:30", 580, 18, 110, 20, 0x606060));
  auto badge = component(630, 66, 50, 34, 0xFF4444);
  badge->addChild(text(std::u16string(1, u'1' + i % 9), 18, 2, 30, 20, 0xFFFFFF));
  r->addChild(badge);
  return r;
}

std::shared_ptr<VGroup> list() {
  auto g = std::make_shared<VGroup>();
  g->setVerticalScrollEnabled(true);
  g->sizeChange(kWidth, kHeight);
  for (int i = 0; i < kRows; ++i) g->addChild(row(i));
  g->refresh();
  return g;
}

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct Summary {
  double medianFrameMs = 0, worstFrameMs = 0, buildMs = 0;
  size_t frames = 0;
};
Summary summary;

void BM_Fling_1000Rows(benchmark::State& state) {
  HeadlessStage stage(kWidth, kHeight);
  auto g = list();
  stage.stage().addChild(g);
  stage.render();
  std::vector<double> frames;
  bool warm = false;
  for (auto _ : state) {
    state.PauseTiming();
    g->positionChange(0, 0);
    stage.render();
    stage.press(360, 1100);
    for (int i = 1; i <= 8; ++i) {
      stage.advance(kFrameMs);
      stage.move(360, 1100 - 60 * i);
      stage.render();
    }
    stage.release(360, 1100 - 480);
    state.ResumeTiming();
    int n = 0;
    while (g->hasEventListener(orvo::platform::input::Event::ENTER_FRAME) && n < 1000) {
      const auto start = std::chrono::steady_clock::now();
      stage.advance(kFrameMs);
      benchmark::DoNotOptimize(stage.render().size());
      if (warm) frames.push_back(msSince(start));
      ++n;
    }
    warm = true;
    state.counters["frames_per_fling"] = n;
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    summary.medianFrameMs = frames[frames.size() / 2];
    summary.worstFrameMs = frames.back();
    summary.frames = frames.size();
  }
  state.counters["final_position"] = g->verticalScrollPosition();
  g->destory();
}

void BM_BuildAndLayout_1000Rows(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto g = list();
    times.push_back(msSince(start));
    benchmark::DoNotOptimize(g->realHeight());
    state.PauseTiming();
    g->destory();
    g.reset();
    state.ResumeTiming();
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) summary.buildMs = times[times.size() / 2];
}

BENCHMARK(BM_Fling_1000Rows)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_BuildAndLayout_1000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nA VGroup of %d rows (icon, badge, three text fields each) on a %d x %d stage:\n",
              kRows, kWidth, kHeight);
  std::printf("fling frame, median       %.3f ms = %.3f of the %.1f ms frame budget (%zu frames)\n",
              summary.medianFrameMs, summary.medianFrameMs / kFrameBudgetMs, kFrameBudgetMs,
              summary.frames);
  std::printf("fling frame, worst        %.3f ms = %.3f of the frame budget\n",
              summary.worstFrameMs, summary.worstFrameMs / kFrameBudgetMs);
  std::printf("build and lay out rows    %.3f ms = %.3f of the frame budget\n", summary.buildMs,
              summary.buildMs / kFrameBudgetMs);
  return 0;
}
