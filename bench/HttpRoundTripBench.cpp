// Round trips per second of small AMF3 calls through the platform's HTTP client against
// tavelo-server on loopback, with 1 and 8 calls in flight, each compared with raw libcurl
// posting the same bytes to the same server in the same run.
//
// The platform client is driven as fast as the main loop turns (runDue in a tight loop), so
// the figure is the client's own cost; an app loop that sleeps between turns wakes for
// network completions at its poll interval instead.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/amf3/Amf3.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/SystemClock.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"
#include "server/TaveloServer.h"

using namespace orvo::platform;
using value::Record;
using value::Value;

namespace {

constexpr int kCallsPerIteration = 200;

// The local server on free ports with a throw-away data folder, for the whole run.
struct LocalServer {
  std::filesystem::path folder;
  std::unique_ptr<orvo::server::TaveloServer> server;
  std::string url;

  LocalServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavelo-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : std::string();
    orvo::server::Settings settings;
    settings.port = 0;
    settings.cloudPort = 0;
    settings.dataFolder = folder;
    settings.uploadToken = "bench-token";
    server = std::make_unique<orvo::server::TaveloServer>(
        settings, orvo::server::TaveloServer::defaultMethods(), [](const std::string&) {});
    server->start();
    url = "http://127.0.0.1:" + std::to_string(server->port()) + "/amf3?uid=0.5";
  }
  ~LocalServer() {
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

LocalServer& localServer() {
  static LocalServer s;
  return s;
}

// A small call as the app sends it; the server answers it with an error reply (no such
// method), which is a complete round trip of envelope and reply.
std::vector<uint8_t> smallCall() {
  auto envelope = Record::make({{u"baseLiraryVersion", Value(u"2014-12-20")},
                                {u"loginuid", Value::null()},
                                {u"address", Value(u"")},
                                {u"auid", Value(0)},
                                {u"classPath", Value(u"orvo.bench.Nothing")},
                                {u"methodName", Value(u"ping")},
                                {u"args", Value(value::Array::of({Value(1), Value(u"课堂")}))},
                                {u"compression", Value(false)}});
  return amf3::Amf3::encode(Value(envelope));
}

void BM_PlatformClient(benchmark::State& state) {
  const int inFlight = static_cast<int>(state.range(0));
  const std::string url = localServer().url;
  const std::vector<uint8_t> body = smallCall();
  loop::SystemClock clock;
  loop::MainLoop loop(clock);
  net::HttpClient& client = net::HttpClient::forLoop(loop);
  int64_t failures = 0;
  for (auto _ : state) {
    int started = 0, done = 0;
    std::function<void()> next = [&] {
      if (started >= kCallsPerIteration) return;
      ++started;
      client.send(net::HttpRequest::postBytes(url, body, "application/x-amf"),
                  {.complete = [&](const net::HttpResponse&) { ++done, next(); },
                   .failed = [&](const net::HttpFailure&) { ++done, ++failures, next(); },
                   .progress = {}});
    };
    for (int i = 0; i < inFlight; ++i) next();
    while (done < kCallsPerIteration) loop.runDue();
  }
  state.counters["round_trips_per_s"] = benchmark::Counter(
      double(state.iterations()) * kCallsPerIteration, benchmark::Counter::kIsRate);
  state.counters["failures"] = double(failures);
}

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

void BM_RawLibcurl(benchmark::State& state) {
  const int inFlight = static_cast<int>(state.range(0));
  const std::string url = localServer().url;
  const std::vector<uint8_t> body = smallCall();
  CURLM* multi = curl_multi_init();
  std::vector<CURL*> handles;
  for (int i = 0; i < inFlight; ++i) {
    CURL* h = curl_easy_init();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body.data()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
    handles.push_back(h);
  }
  for (auto _ : state) {
    int started = 0, done = 0;
    for (CURL* h : handles)
      if (started < kCallsPerIteration) curl_multi_add_handle(multi, h), ++started;
    while (done < kCallsPerIteration) {
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        CURL* h = m->easy_handle;
        curl_multi_remove_handle(multi, h);
        ++done;
        if (started < kCallsPerIteration) curl_multi_add_handle(multi, h), ++started;
      }
      if (done < kCallsPerIteration) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
  }
  for (CURL* h : handles) curl_easy_cleanup(h);
  curl_multi_cleanup(multi);
  state.counters["round_trips_per_s"] = benchmark::Counter(
      double(state.iterations()) * kCallsPerIteration, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlatformClient)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawLibcurl)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints each platform case as a ratio to raw libcurl once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      auto it = r.counters.find("round_trips_per_s");
      if (it != r.counters.end()) rate_[r.benchmark_name()] = it->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* n : {"1", "8"}) {
      auto ours = rate_.find(std::string("BM_PlatformClient/") + n + "/real_time");
      auto raw = rate_.find(std::string("BM_RawLibcurl/") + n + "/real_time");
      if (ours == rate_.end() || raw == rate_.end() || raw->second <= 0) continue;
      std::printf(
          "%s in flight: platform client %.0f round trips/s, raw libcurl %.0f/s: %.2f of raw\n", n,
          ours->second, raw->second, ours->second / raw->second);
    }
  }

 private:
  std::map<std::string, double> rate_;
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
