// Remote calls as the app makes them, against raw libcurl doing the same round trip, both
// to tavelo-server run as a child process (a free loopback port, a fresh data folder with
// the demo data).
//
//   app: ESB.send4 of the dictionary call orvo.plim.common.dic.Dic.getDic(0): the AMF3
//        envelope encoded, posted by the platform's HTTP client, the reply decoded and
//        handed to the result callback; all on a MainLoop run by MainLoop::run, waiting on
//        the headless backend's eventfd between turns (it never spins).
//   raw: the same request bytes posted through curl's multi interface, waiting in
//        curl_multi_poll; the reply kept as bytes.
//
// Each side runs with 1 and with 50 calls in flight (a call ending starts the next). The
// latency of a call runs from its start to its answer; p50 and p99 are taken over every call
// of a side. After a warm-up of both, the sides run in turn (app, raw, app, raw, ...), one
// round each per benchmark iteration; the summary prints each side's figures, the p50 ratio
// and the goals: within 1.5 x of raw libcurl at p50, p99 under 5 ms.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/esb/AMF3.h"
#include "framework/esb/ESB.h"
#include "platform/amf3/Amf3.h"
#include "platform/headless/EventFdWaker.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/memory/Allocator.h"
#include "platform/system/Settings.h"
#include "platform/value/Array.h"
#include "platform/value/Function.h"
#include "platform/value/Utf.h"

extern char** environ;

using namespace orvo;
using platform::value::Array;
using platform::value::Value;
using Steady = std::chrono::steady_clock;

namespace {

constexpr std::u16string_view kClassPath = u"orvo.plim.common.dic.Dic";
constexpr std::u16string_view kMethod = u"getDic";
constexpr int kWarmUpCalls = 300;

double msSince(Steady::time_point start) {
  return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// tavelo-server as a child process for the whole run: its log goes to a file in its data
// folder, where the port it picked is read from.
class ServerProcess {
 public:
  ServerProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    // build/bench/RemoteCallBench -> build/server/tavelo-server
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "server" /
        "tavelo-server";
    const std::string log = (folder_ / "server.log").string();
    std::vector<std::string> args = {
        program.string(), "--data", (folder_ / "data").string(), "--port", "0", "--cloud-port", "0",
        "--demo"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + program.string());
    const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+)/)");
    const auto start = Steady::now();
    while (port_ == 0 && msSince(start) < 20000) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      std::smatch m;
      if (std::regex_search(s, m, listening)) port_ = std::stoi(m[1].str());
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (port_ == 0) throw std::runtime_error("tavelo-server did not start");
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  int port() const { return port_; }

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The server of the run, started by main before the benchmarks run.
ServerProcess* theServer = nullptr;

ServerProcess& server() { return *theServer; }

// Latencies of one side, in milliseconds, pooled over its rounds.
struct Latencies {
  std::vector<double> ms;
  double percentile(double p) const {
    if (ms.empty()) return NAN;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
  }
};

// The app's side: the service bus on the app's loop, which waits on the headless backend's
// eventfd between turns.
class AppSide {
 public:
  AppSide() : loop_(clock_) {
    loop_.setWaker(&waker_);
    const std::vector<std::string> args = {"--server=127.0.0.1:" + std::to_string(server().port())};
    auto parsed =
        platform::system::Settings::parse(args, [](std::string_view) { return std::nullopt; });
    if (!parsed.ok()) throw std::runtime_error(parsed.error);
    platform::system::Settings::install(parsed.settings);
  }
  ~AppSide() { loop_.setWaker(nullptr); }

  // Makes `calls` calls, `inFlight` at a time; answers the failures.
  int run(int calls, int inFlight, Latencies& out) {
    started_ = done_ = failures_ = 0;
    calls_ = calls;
    out_ = &out;
    for (int i = 0; i < inFlight; ++i) next();
    loop_.run([this](double ms) { waker_.wait(ms); });
    return failures_;
  }

 private:
  void next() {
    if (started_ >= calls_) return;
    ++started_;
    const auto start = Steady::now();
    auto ended = [this, start](bool ok) {
      out_->ms.push_back(msSince(start));
      failures_ += ok ? 0 : 1;
      if (++done_ == calls_) loop_.quit();
      next();
    };
    framework::esb::ESB::send3(
        Value(0), kClassPath, kMethod, Array::of({Value(0)}),
        Value(platform::value::makeFunction([ended](Value reply) { ended(reply.isRecord()); })),
        Value(platform::value::makeFunction([ended](Value) { ended(false); })),
        Value(platform::value::makeFunction([ended](Value) { ended(false); })));
  }

  platform::loop::SystemClock clock_;
  platform::headless::EventFdWaker waker_;
  platform::loop::MainLoop loop_;
  int calls_ = 0, started_ = 0, done_ = 0, failures_ = 0;
  Latencies* out_ = nullptr;
};

// The baseline: the same bytes through curl's multi interface, one easy handle per call in
// flight, each reused for the next call (connections stay in the multi handle's pool).
class RawSide {
 public:
  RawSide() : multi_(curl_multi_init()) {
    url_ = "http://127.0.0.1:" + std::to_string(server().port()) + "/amf3?uid=0.5";
    body_ = platform::amf3::Amf3::encode(Value(
        framework::esb::AMF3::envelope(Value(0), kClassPath, kMethod, Array::of({Value(0)}))));
    headers_ = curl_slist_append(headers_, "Expect:");
    headers_ = curl_slist_append(headers_, "Content-Type:");
  }
  ~RawSide() {
    for (auto& c : calls_) curl_easy_cleanup(c.easy);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
  }

  int run(int calls, int inFlight, Latencies& out) {
    while (int(calls_.size()) < inFlight) calls_.push_back(Call{curl_easy_init(), {}, {}});
    int started = 0, done = 0, failures = 0;
    auto start = [&](Call& c) {
      if (started >= calls) return;
      ++started;
      c.reply.clear();
      curl_easy_setopt(c.easy, CURLOPT_URL, url_.c_str());
      curl_easy_setopt(c.easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body_.data()));
      curl_easy_setopt(c.easy, CURLOPT_POSTFIELDSIZE, long(body_.size()));
      curl_easy_setopt(c.easy, CURLOPT_HTTPHEADER, headers_);
      curl_easy_setopt(c.easy, CURLOPT_WRITEFUNCTION, &RawSide::keep);
      curl_easy_setopt(c.easy, CURLOPT_WRITEDATA, &c.reply);
      curl_easy_setopt(c.easy, CURLOPT_PRIVATE, &c);
      c.start = Steady::now();
      curl_multi_add_handle(multi_, c.easy);
    };
    for (int i = 0; i < inFlight; ++i) start(calls_[i]);
    while (done < calls) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Call* c = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &c);
        long status = 0;
        curl_easy_getinfo(m->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        failures += m->data.result != CURLE_OK || status != 200 || c->reply.empty();
        out.ms.push_back(msSince(c->start));
        curl_multi_remove_handle(multi_, m->easy_handle);
        ++done;
        start(*c);
      }
      if (done < calls) curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    return failures;
  }

 private:
  struct Call {
    CURL* easy;
    std::string reply;
    Steady::time_point start;
  };
  static size_t keep(char* data, size_t size, size_t n, void* reply) {
    static_cast<std::string*>(reply)->append(data, size * n);
    return size * n;
  }

  CURLM* multi_;
  std::string url_;
  std::vector<uint8_t> body_;
  curl_slist* headers_ = nullptr;
  std::vector<Call> calls_;
};

// Both sides live in main, so that they go before the statics they use.
AppSide* theApp = nullptr;
RawSide* theRaw = nullptr;

AppSide& app() { return *theApp; }
RawSide& raw() { return *theRaw; }

// Calls per round: a round of one call in flight and one of fifty take a similar time.
int callsPerRound(int inFlight) { return inFlight == 1 ? 400 : 2000; }

void BM_RemoteCall(benchmark::State& state) {
  const int inFlight = int(state.range(0));
  const int calls = callsPerRound(inFlight);
  Latencies warmApp, warmRaw, appMs, rawMs;
  int failures = 0;
  for (int i = 0; i < 2; ++i) {
    failures += app().run(kWarmUpCalls, inFlight, warmApp);
    failures += raw().run(kWarmUpCalls, inFlight, warmRaw);
  }
  double appRoundMs = 0;
  for (auto _ : state) {
    const auto start = Steady::now();
    failures += app().run(calls, inFlight, appMs);
    const double ms = msSince(start);
    appRoundMs += ms;
    state.SetIterationTime(ms / 1000);
    failures += raw().run(calls, inFlight, rawMs);
  }
  state.counters["app_p50_ms"] = appMs.percentile(0.5);
  state.counters["app_p99_ms"] = appMs.percentile(0.99);
  state.counters["raw_p50_ms"] = rawMs.percentile(0.5);
  state.counters["raw_p99_ms"] = rawMs.percentile(0.99);
  state.counters["p50_ratio"] = appMs.percentile(0.5) / rawMs.percentile(0.5);
  state.counters["app_calls_per_s"] = double(appMs.ms.size()) / (appRoundMs / 1000);
  state.counters["failures"] = failures;
}

BENCHMARK(BM_RemoteCall)
    ->Arg(1)
    ->Arg(50)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// After the table, one line per case with the goals.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) runs_.push_back(r);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Other work on the machine shows in the figures; the load says how much there was.
    double load[1] = {-1};
    getloadavg(load, 1);
    std::printf("remote call on loopback, %u cores, load average %.1f:\n",
                std::thread::hardware_concurrency(), load[0]);
    for (const Run& r : runs_) {
      auto c = [&](const char* name) { return r.counters.at(name).value; };
      const double ratio = c("p50_ratio");
      std::printf(
          "  %s in flight: app p50 %.3f ms, p99 %.3f ms; raw libcurl p50 %.3f ms, p99 %.3f ms; "
          "p50 %.2f x raw (goal <= 1.5: %s), app p99 %s 5 ms (goal)%s\n",
          r.run_name.args.c_str(), c("app_p50_ms"), c("app_p99_ms"), c("raw_p50_ms"),
          c("raw_p99_ms"), ratio, ratio <= 1.5 ? "met" : "missed",
          c("app_p99_ms") < 5 ? "under" : "NOT under",
          c("failures") > 0 ? "; some calls FAILED" : "");
    }
  }

 private:
  std::vector<Run> runs_;
};

}  // namespace

int main(int argc, char** argv) {
  // The app's side keeps its memory as tavelo does (the server sets itself up).
  orvo::platform::memory::Allocator::keepFreedMemory();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    ServerProcess server;
    theServer = &server;
    AppSide app;
    RawSide raw;
    theApp = &app;
    theRaw = &raw;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "RemoteCallBench: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
