// The AMF3 codec on the replies the server sends: a list of lesson rows (each a dense array of
// 30 mixed fields) or of records (each an anonymous object of 30 named fields), at 2,000,
// 4,000 and 8,000 rows, encoded and decoded apart.
//
// The baseline is nlohmann JSON carrying the same values (the records' texts, numbers, dates as
// milliseconds): a dump of a ready JSON tree against the encoder, a parse into a JSON tree
// against the decoder. Each round times one codec run and one baseline run in turn (A, B, A,
// B...) after a warm-up, in CPU time of the benchmark's thread; what either side made is
// destroyed outside the timing. Each side's figure is its median round, which a burst of other
// work on the machine moves less than a mean. The summary prints MB/s and ns per row for both,
// their ratio, how the time per row grows from 2,000 to 8,000 rows, and whether each side of
// the codec reaches 300 MB/s, with the machine's load average.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "framework/ArrayList.h"
#include "platform/amf3/Amf3.h"
#include "platform/memory/Allocator.h"
#include "platform/value/Array.h"
#include "platform/value/Json.h"
#include "platform/value/Record.h"
#include "platform/value/Utf.h"

using namespace orvo::platform;
using value::Array;
using value::Record;
using value::Value;

namespace {

enum class Shape { Lessons, Records };
enum class Direction { Encode, Decode };
constexpr int kSizes[] = {2000, 4000, 8000};
constexpr double kGoalMBps = 300;
constexpr double kLinearLimit = 1.5;
constexpr int kWarmUpRounds = 2;

const char* shapeName(Shape s) { return s == Shape::Lessons ? "lessons" : "records"; }
const char* directionName(Direction d) { return d == Direction::Encode ? "encode" : "decode"; }

// The 30 values of row i, as a lesson row carries them: ids, names, times, counters, a remark
// that differs in every row.
std::vector<Value> rowValues(int i) {
  static const char* courses[] = {"少儿美术", "创意编程", "英语启蒙", "围棋入门", "街舞"};
  static const char* classes[] = {"周六上午A班", "周日下午B班", "暑期集训班"};
  static const char* teachers[] = {"王老师", "李老师", "陈老师", "Zhang Wei"};
  static const char* rooms[] = {"301教室", "舞蹈室", "机房"};
  const double day = 1420070400000.0 + 86400000.0 * (i % 365);
  const std::u16string remark = u"第" + Value(i).toString() + u"课：色彩与构图，带好画笔和围裙。";
  return {
      Value(100000 + i),                               // course plan id
      Value(2000 + i % 5),                             // course id
      Value(300 + i % 3),                              // class id
      Value(40 + i % 4),                               // teacher id
      Value(50 + i % 3),                               // classroom id
      Value("org-000123"),                             // institution id (a text)
      Value(courses[i % 5]),                           // course name
      Value(classes[i % 3]),                           // class name
      Value(teachers[i % 4]),                          // teacher name
      Value(rooms[i % 3]),                             // classroom name
      Value(value::Date{day + 9 * 3600000.0}),         // starts
      Value(value::Date{day + 10.5 * 3600000.0}),      // ends
      Value(i % 7),                                    // week day
      Value(i % 24 + 1),                               // lesson number
      Value(i % 2 == 0),                               // published
      Value(120.5 + i % 10),                           // fee
      Value(4.25 + (i % 4) * 0.25),                    // rating
      Value(int64_t{3000000000} + i),                  // a server long: goes as double
      Value(nullptr),                                  // substitute teacher
      Value(i % 3 ? "正常" : "已调课"),                // status
      Value(remark),                                   // remark
      Value(12 + i % 9),                               // pupils signed up
      Value(20),                                       // capacity
      Value(4 + i % 3),                                // age from
      Value(8 + i % 3),                                // age to
      Value(static_cast<int32_t>(0xFF8800 + i % 16)),  // colour
      Value(value::Date{day - 7 * 86400000.0}),        // created
      Value(i % 5 == 0),                               // homework given
      Value(nullptr),                                  // unset field
      Value(900000 + i),                               // auid
  };
}

constexpr const char16_t* kFieldNames[30] = {
    u"id",           u"courseId",  u"classId",     u"teacherId",     u"classroomId", u"orgId",
    u"courseName",   u"className", u"teacherName", u"classroomName", u"startTime",   u"endTime",
    u"weekDay",      u"lessonNo",  u"published",   u"fee",           u"rating",      u"serial",
    u"substituteId", u"status",    u"remark",      u"signedUp",      u"capacity",    u"ageFrom",
    u"ageTo",        u"colour",    u"createTime",  u"homework",      u"note",        u"auid",
};

Value row(Shape shape, int i) {
  std::vector<Value> values = rowValues(i);
  if (shape == Shape::Lessons) return Array::make(std::move(values));
  auto record = Record::make();
  for (size_t f = 0; f < values.size(); ++f) record->set(kFieldNames[f], std::move(values[f]));
  return record;
}

// A reply as the server sends it: {error, warning, data} with the rows in the list type.
Value reply(Shape shape, int rows) {
  auto list = orvo::framework::ArrayList::make();
  for (int i = 0; i < rows; ++i) list->addItem(row(shape, i));
  return Record::make({{u"error", nullptr}, {u"warning", nullptr}, {u"data", list}});
}

struct Workload {
  Value reply;
  std::vector<uint8_t> amf3;
  std::string json;
  nlohmann::json tree;
};

const Workload& workload(Shape shape, int rows) {
  static std::map<std::pair<Shape, int>, Workload> made;
  auto [it, fresh] = made.try_emplace({shape, rows});
  if (fresh) {
    Workload& w = it->second;
    w.reply = reply(shape, rows);
    w.amf3 = amf3::Amf3::encode(w.reply);
    w.json = value::toUtf8(value::toJson(w.reply));
    w.tree = nlohmann::json::parse(w.json);
  }
  return it->second;
}

// The CPU time of this thread: on a machine shared with other work, time the benchmark spends
// waiting for a core is not the codec's.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
  }
};

// Runs one side once; answers the seconds it took, not counting the destruction of what it made.
double timeCodec(const Workload& w, Direction d) {
  if (d == Direction::Encode) {
    auto start = Clock::now();
    std::vector<uint8_t> bytes = amf3::Amf3::encode(w.reply);
    auto end = Clock::now();
    benchmark::DoNotOptimize(bytes.data());
    return std::chrono::duration<double>(end - start).count();
  }
  auto start = Clock::now();
  amf3::Amf3::Decoded decoded = amf3::Amf3::decode(w.amf3);
  auto end = Clock::now();
  if (!decoded.ok) std::fprintf(stderr, "decoding failed: %s\n", decoded.error.c_str());
  benchmark::DoNotOptimize(decoded.value);
  return std::chrono::duration<double>(end - start).count();
}

double timeBaseline(const Workload& w, Direction d) {
  if (d == Direction::Encode) {
    auto start = Clock::now();
    std::string text = w.tree.dump();
    auto end = Clock::now();
    benchmark::DoNotOptimize(text.data());
    return std::chrono::duration<double>(end - start).count();
  }
  auto start = Clock::now();
  nlohmann::json tree = nlohmann::json::parse(w.json);
  auto end = Clock::now();
  benchmark::DoNotOptimize(tree);
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  const auto middle = seconds.begin() + static_cast<ptrdiff_t>(seconds.size() / 2);
  std::nth_element(seconds.begin(), middle, seconds.end());
  return *middle;
}

struct Figures {
  double codecSeconds = 0, baselineSeconds = 0;  // per round
  size_t codecBytes = 0, baselineBytes = 0;
  int rows = 0;
  double codecMBps() const { return codecBytes / codecSeconds / 1e6; }
  double baselineMBps() const { return baselineBytes / baselineSeconds / 1e6; }
  double codecNsPerRow() const { return codecSeconds * 1e9 / rows; }
  double baselineNsPerRow() const { return baselineSeconds * 1e9 / rows; }
};

// The figures of each benchmark's final run (the one Google Benchmark reports).
std::map<std::tuple<Shape, Direction, int>, Figures>& results() {
  static std::map<std::tuple<Shape, Direction, int>, Figures> r;
  return r;
}

void BM_Amf3(benchmark::State& state, Shape shape, Direction d, int rows) {
  const Workload& w = workload(shape, rows);
  for (int i = 0; i < kWarmUpRounds; ++i) {
    timeCodec(w, d);
    timeBaseline(w, d);
  }
  std::vector<double> codec, baseline;
  for (auto _ : state) {
    const double a = timeCodec(w, d);
    baseline.push_back(timeBaseline(w, d));
    codec.push_back(a);
    state.SetIterationTime(a);
  }
  Figures& f = results()[{shape, d, rows}];
  f.codecSeconds = median(codec);
  f.baselineSeconds = median(baseline);
  f.codecBytes = w.amf3.size();
  f.baselineBytes = w.json.size();
  f.rows = rows;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * w.amf3.size()));
  state.counters["ns_per_row"] = f.codecNsPerRow();
  state.counters["json_ns_per_row"] = f.baselineNsPerRow();
}

void registerAll() {
  for (Shape shape : {Shape::Lessons, Shape::Records})
    for (Direction d : {Direction::Encode, Direction::Decode})
      for (int rows : kSizes) {
        std::string name = std::string("Amf3/") + shapeName(shape) + "/" + directionName(d) + "/" +
                           std::to_string(rows);
        benchmark::RegisterBenchmark(name.c_str(), BM_Amf3, shape, d, rows)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
}

void printSummary() {
  double load[1] = {-1};
  getloadavg(load, 1);
  std::printf(
      "\nAMF3 codec on %u cores, load average %.1f; baseline: nlohmann JSON of the same values, "
      "in turn; median rounds\n",
      std::thread::hardware_concurrency(), load[0]);
  std::printf("%-8s %-6s %6s %10s %9s %9s %10s %11s %8s\n", "shape", "side", "rows", "AMF3 bytes",
              "AMF3 MB/s", "ns/row", "JSON MB/s", "JSON ns/row", "vs JSON");
  for (const auto& [key, f] : results()) {
    const auto& [shape, d, rows] = key;
    std::printf("%-8s %-6s %6d %10zu %9.1f %9.1f %10.1f %11.1f %7.2fx\n", shapeName(shape),
                directionName(d), rows, f.codecBytes, f.codecMBps(), f.codecNsPerRow(),
                f.baselineMBps(), f.baselineNsPerRow(), f.baselineSeconds / f.codecSeconds);
  }
  std::printf(
      "\nns per row at 8,000 rows over 2,000 (linear within %.1fx), and the %.0f MB/s goal:\n",
      kLinearLimit, kGoalMBps);
  for (Shape shape : {Shape::Lessons, Shape::Records})
    for (Direction d : {Direction::Encode, Direction::Decode}) {
      auto small = results().find({shape, d, kSizes[0]});
      auto large = results().find({shape, d, kSizes[2]});
      if (small == results().end() || large == results().end()) continue;
      const double growth = large->second.codecNsPerRow() / small->second.codecNsPerRow();
      double slowest = small->second.codecMBps();
      for (int rows : kSizes) {
        auto it = results().find({shape, d, rows});
        if (it != results().end()) slowest = std::min(slowest, it->second.codecMBps());
      }
      std::printf("%-8s %-6s growth %.2fx (%s)  slowest %.1f MB/s (%s)\n", shapeName(shape),
                  directionName(d), growth, growth <= kLinearLimit ? "linear" : "NOT linear",
                  slowest, slowest >= kGoalMBps ? "goal met" : "below goal");
    }
}

}  // namespace

int main(int argc, char** argv) {
  // The codec runs in a process that keeps its memory as tavelo and tavelo-server do.
  memory::Allocator::keepFreedMemory();
  orvo::framework::ArrayList::registerClassAlias();
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
