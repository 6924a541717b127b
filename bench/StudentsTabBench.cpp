// The teacher's students tab showing its pupils, and a search over them, against the frame
// budget and against plain framework rows doing the same listing, alternating in one run.
//
// A: the students tab (teacher/student/Students) on a page of a headless stage takes a reply of
//    N pupils: it sorts them by name and builds every row at once (portrait, name, age, homework
//    line, arrow, gap), then the frame is drawn. Then a search for "小" keeps every sixth row
//    (the filter, the rows built again, the frame).
// B: the same N names as plain rows of one Label each in a VGroup on the same kind of page,
//    built and drawn; the search keeps the same rows.
//
// The tab's rows show the app's own pictures (the build's images/), so a portrait is a decoded
// picture, not a failed load.
//
// Sizes: 100, 500 and 1,000 pupils on a 720 x 1280 screen. After a warm-up, each sample runs A
// and B in turn, alternating which goes first. Printed: the medians and p95 of both and the
// ratios of A's median to the 1/60 s frame budget (how many frames the tab holds the screen
// for) and to B's.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "framework/ArrayList.h"
#include "framework/component/DragManager.h"
#include "framework/component/Label.h"
#include "framework/component/Page.h"
#include "framework/component/TextInput.h"
#include "framework/component/VGroup.h"
#include "framework/system/Application.h"
#include "framework/system/Applications.h"
#include "framework/system/OrvoSystem.h"
#include "framework/system/Theme.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/memory/Allocator.h"
#include "platform/storage/AppStorage.h"
#include "platform/system/Settings.h"
#include "platform/value/Record.h"
#include "support/BenchRun.h"
#include "teacher/student/Students.h"

using orvo::bench::Clock;
using orvo::bench::msSince;
using orvo::bench::quantile;
using orvo::framework::ArrayList;
using orvo::framework::component::Label;
using orvo::framework::component::Page;
using orvo::framework::component::UIComponent;
using orvo::framework::component::VGroup;
using orvo::framework::system::Application;
using orvo::framework::system::Theme;
using orvo::platform::system::Settings;
using orvo::platform::value::Date;
using orvo::platform::value::Record;
using orvo::platform::value::Value;
using orvo::teacher::student::Students;

namespace {

constexpr int kWarmUp = 5;
constexpr int kSamples = 30;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kWidth = 720, kHeight = 1280;

// N pupils as queryAllStudents answers them, in an order the tab has to sort; every sixth
// name holds "小".
std::vector<Value> pupils(int n) {
  static const char16_t* kGiven[] = {u"明", u"红", u"乐", u"豆", u"果", u"朵",
                                     u"天", u"安", u"可", u"多", u"贝", u"甜"};
  static const char16_t* kFamily[] = {u"王", u"李", u"张", u"刘", u"陈"};
  std::vector<Value> out;
  for (int i = 0; i < n; ++i) {
    const std::u16string name =
        std::u16string(i % 6 == 0 ? u"小" : kFamily[i % 5]) + kGiven[i % 12] + Value(i).toString();
    out.push_back(Value(Record::make({{u"id", Value(i + 1)},
                                      {u"baby_id", Value(i + 1)},
                                      {u"bname", Value(name)},
                                      {u"baby_name", Value(name)},
                                      {u"portrait", Value(u"")},
                                      {u"birthday", Value(Date{1.5e12 + i * 86400000.0})},
                                      {u"currentWorkNum", Value(i % 4)},
                                      {u"attention_id", Value::null()},
                                      {u"notes_id", Value::null()},
                                      {u"content", Value::null()},
                                      {u"uid", Value(1000 + i)}})));
  }
  std::shuffle(out.begin(), out.end(), std::mt19937(7));
  return out;
}

// A root system component with its page stacks on a headless stage, with two page stacks
// open, each a page whose middle is given; one shows at a time.
class Screen {
 public:
  Screen(const std::shared_ptr<UIComponent>& a, const std::shared_ptr<UIComponent>& b)
      : stage_(kWidth, kHeight) {
    // A data folder of its own: no sign-in cached on this machine starts a call.
    std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    orvo::platform::storage::AppStorage::setDataFolder(folder_);
    root_ = std::make_shared<orvo::framework::system::OrvoSystem>();
    root_->sizeChange(kWidth, kHeight);
    root_->refresh();
    Theme::applyStyle(u"metro", kWidth, 96);
    stage_.stage().addChild(root_);
    auto layer = std::make_shared<orvo::framework::system::Applications>();
    layer->setWidth(kWidth);
    layer->setHeight(kHeight);
    layer->refresh();
    root_->addChild(layer);
    stacks_[0] = open(a);
    stacks_[1] = open(b);
  }
  ~Screen() {
    Application::closeAll();
    root_->destory();
    stage_.stage().removeChild(root_.get());
    orvo::platform::storage::AppStorage::setDataFolder({});
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  // Shows stack 0 or 1 alone and draws the frame that shows it.
  void show(int which) {
    stacks_[which]->setVisible(true);
    stacks_[1 - which]->setVisible(false);
    frame();
  }
  void frame() {
    stage_.advance(16);
    benchmark::DoNotOptimize(stage_.render().size());
  }

 private:
  std::shared_ptr<Application> open(const std::shared_ptr<UIComponent>& middle) {
    auto page = std::make_shared<Page>();
    page->setTitle(u"学生");
    page->setPageMiddle(Value(middle));
    auto stack = Application::open(page);
    stage_.advance(1000);
    stage_.render();
    return stack;
  }

  std::filesystem::path folder_;
  orvo::platform::headless::HeadlessStage stage_;
  std::shared_ptr<orvo::framework::system::OrvoSystem> root_;
  std::shared_ptr<Application> stacks_[2];
};

// The baseline: one Label a pupil in a VGroup, the search keeping the names that hold "小".
class PlainRows {
 public:
  explicit PlainRows(const std::shared_ptr<VGroup>& list) : list_(list) {}
  void show(const std::vector<Value>& records, const std::u16string& text) {
    list_->clearChildren();
    for (const Value& r : records) {
      const std::u16string name = r.get(u"bname").toString();
      if (name.find(text) == std::u16string::npos) continue;
      auto l = std::make_shared<Label>();
      l->setWidth(kWidth);
      l->setHeight(160);
      l->refresh();
      l->setValueWithOutChange(Value(name));
      list_->addChild(l);
    }
  }

 private:
  std::shared_ptr<VGroup> list_;
};

struct Result {
  int pupils = 0;
  std::vector<double> tabLoad, tabSearch, plainLoad, plainSearch;
};
std::vector<Result> results;

void BM_StudentsTab(benchmark::State& state) {
  Result result;
  result.pupils = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Theme::reset();
    orvo::framework::component::DragManager::reset();
    const auto records = pupils(result.pupils);
    auto tab = std::make_shared<Students>();
    auto plain = std::make_shared<VGroup>();
    plain->setVerticalScrollEnabled(true);
    {
      Screen screen(tab, plain);
      tab->setTop(80 * Theme::ratio);
      tab->superRefresh();
      tab->buildSearchBar();
      PlainRows rows(plain);
      state.ResumeTiming();
      auto runA = [&](std::vector<double>& load, std::vector<double>& search) {
        auto reply = ArrayList::make();
        for (const Value& r : records) reply->addItem(r);
        screen.show(0);
        auto start = Clock::now();
        tab->dataLoaded(Value(reply));
        screen.frame();
        load.push_back(msSince(start));
        tab->input()->setValue(Value(u"小"));
        start = Clock::now();
        tab->query();
        screen.frame();
        search.push_back(msSince(start));
      };
      auto runB = [&](std::vector<double>& load, std::vector<double>& search) {
        auto sorted = records;
        screen.show(1);
        auto start = Clock::now();
        std::sort(sorted.begin(), sorted.end(), [](const Value& a, const Value& b) {
          return a.get(u"baby_name").toString() < b.get(u"baby_name").toString();
        });
        rows.show(sorted, u"");
        screen.frame();
        load.push_back(msSince(start));
        start = Clock::now();
        rows.show(sorted, u"小");
        screen.frame();
        search.push_back(msSince(start));
      };
      std::vector<double> ignoredA, ignoredB;
      for (int i = 0; i < kWarmUp + kSamples; ++i) {
        const bool warm = i < kWarmUp;
        auto& aLoad = warm ? ignoredA : result.tabLoad;
        auto& aSearch = warm ? ignoredA : result.tabSearch;
        auto& bLoad = warm ? ignoredB : result.plainLoad;
        auto& bSearch = warm ? ignoredB : result.plainSearch;
        if (i % 2 == 0) {
          runA(aLoad, aSearch);
          runB(bLoad, bSearch);
        } else {
          runB(bLoad, bSearch);
          runA(aLoad, aSearch);
        }
      }
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  results.push_back(std::move(result));
}

BENCHMARK(BM_StudentsTab)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void report() {
  std::printf(
      "\nStudents tab (%u cores): %d samples of each after %d warm-up pairs, times in ms; the "
      "frame budget is %.1f ms\n",
      std::thread::hardware_concurrency(), kSamples, kWarmUp, kFrameMs);
  std::printf("  %-22s %9s %9s %9s %9s %11s %9s\n", "", "tab p50", "tab p95", "plain p50",
              "plain p95", "/ budget", "/ plain");
  for (Result& r : results) {
    const struct {
      const char* what;
      std::vector<double>& a;
      std::vector<double>& b;
    } rows[] = {{"load", r.tabLoad, r.plainLoad}, {"search", r.tabSearch, r.plainSearch}};
    for (const auto& row : rows) {
      const double a50 = quantile(row.a, 0.5), a95 = quantile(row.a, 0.95);
      const double b50 = quantile(row.b, 0.5), b95 = quantile(row.b, 0.95);
      char what[64];
      std::snprintf(what, sizeof what, "%d pupils, %s", r.pupils, row.what);
      std::printf("  %-22s %9.2f %9.2f %9.2f %9.2f %9.2f x %7.2f x\n", what, a50, a95, b50, b95,
                  a50 / kFrameMs, a50 / b50);
    }
  }
}

// A loopback port bound for the life of the program and never listened on, so a call to it is
// refused at once; 0 when none could be had.
int closedPort() {
  static const int port = [] {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return 0;
    return static_cast<int>(ntohs(address.sin_port));
  }();
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  // The process keeps its memory as tavelo does.
  orvo::platform::memory::Allocator::keepFreedMemory();
  // Laying out the page shows the tab, whose first load calls the server: it goes to a port
  // nobody serves, never to a server this machine may be running, and is refused at once.
  const int port = closedPort();
  const std::vector<std::string> server = {"--server=127.0.0.1:" + std::to_string(port)};
  auto settings = Settings::parse(server, [](std::string_view) { return std::nullopt; });
  if (port == 0 || !settings.ok()) {
    std::fprintf(stderr, "no closed loopback port for the tab's first load\n");
    return 1;
  }
  Settings::install(settings.settings);
  // The rows' portraits and arrows are the app's own pictures, found by their relative paths as
  // the app finds them beside its program; without them every row would time a failed load.
  std::error_code error;
  std::filesystem::current_path(TAVELO_PICTURE_DIR, error);
  if (error) {
    std::fprintf(stderr, "no pictures at %s: %s\n", TAVELO_PICTURE_DIR, error.message().c_str());
    return 1;
  }
  return orvo::bench::runThenReport(argc, argv, report);
}
