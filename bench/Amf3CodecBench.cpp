// Encodes and decodes a realistic server reply, a list of 2,000 lesson records each sent as
// a record array of 30 mixed fields, and compares the codec's throughput with a plain memcpy
// of the same bytes measured in the same run. The final lines print MB/s and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ArrayList.h"
#include "platform/amf3/Amf3.h"
#include "platform/value/Array.h"
#include "platform/value/Record.h"

using namespace orvo::platform;
using value::Array;
using value::Value;

namespace {

// One lesson as the server sends it: stored fields in order, the record id last.
Value lessonRecord(int i) {
  static const char* courses[] = {"少儿美术", "创意编程", "英语启蒙", "围棋入门", "街舞"};
  static const char* classes[] = {"周六上午A班", "周日下午B班", "暑期集训班"};
  static const char* teachers[] = {"王老师", "李老师", "陈老师", "Zhang Wei"};
  static const char* rooms[] = {"301教室", "舞蹈室", "机房"};
  const double day = 1420070400000.0 + 86400000.0 * (i % 365);
  auto row = Array::make();
  auto& f = row->items;
  f.reserve(30);
  f.emplace_back(100000 + i);                           // course plan id
  f.emplace_back(2000 + i % 5);                         // course id
  f.emplace_back(300 + i % 3);                          // class id
  f.emplace_back(40 + i % 4);                           // teacher id
  f.emplace_back(50 + i % 3);                           // classroom id
  f.emplace_back(Value("org-000123"));                  // institution id (a text)
  f.emplace_back(Value(courses[i % 5]));                // course name
  f.emplace_back(Value(classes[i % 3]));                // class name
  f.emplace_back(Value(teachers[i % 4]));               // teacher name
  f.emplace_back(Value(rooms[i % 3]));                  // classroom name
  f.emplace_back(value::Date{day + 9 * 3600000.0});     // starts
  f.emplace_back(value::Date{day + 10.5 * 3600000.0});  // ends
  f.emplace_back(i % 7);                                // week day
  f.emplace_back(i % 24 + 1);                           // lesson number
  f.emplace_back(i % 2 == 0);                           // published
  f.emplace_back(120.5 + i % 10);                       // fee
  f.emplace_back(4.25 + (i % 4) * 0.25);                // rating
  f.emplace_back(Value(int64_t{3000000000} + i));       // a server long: goes as double
  f.emplace_back(Value(nullptr));                       // substitute teacher
  f.emplace_back(Value(i % 3 ? "正常" : "已调课"));     // status
  const std::u16string remark = u"第" + Value(i).toString() + u"课：色彩与构图，带好画笔和围裙。";
  f.emplace_back(std::u16string_view(remark));              // remark, different in each
  f.emplace_back(12 + i % 9);                               // pupils signed up
  f.emplace_back(20);                                       // capacity
  f.emplace_back(4 + i % 3);                                // age from
  f.emplace_back(8 + i % 3);                                // age to
  f.emplace_back(static_cast<int32_t>(0xFF8800 + i % 16));  // colour
  f.emplace_back(value::Date{day - 7 * 86400000.0});        // created
  f.emplace_back(i % 5 == 0);                               // homework given
  f.emplace_back(Value());                                  // unset field
  f.emplace_back(900000 + i);                               // auid
  return row;
}

Value reply() {
  auto list = orvo::framework::ArrayList::make();
  for (int i = 0; i < 2000; ++i) list->addItem(lessonRecord(i));
  return value::Record::make({{u"data", list}});
}

const Value& theReply() {
  static const Value v = [] {
    orvo::framework::ArrayList::registerClassAlias();
    return reply();
  }();
  return v;
}

const std::vector<uint8_t>& theBytes() {
  static const std::vector<uint8_t> bytes = amf3::Amf3::encode(theReply());
  return bytes;
}

void BM_Amf3Encode(benchmark::State& state) {
  const Value& v = theReply();
  size_t size = 0;
  for (auto _ : state) {
    auto bytes = amf3::Amf3::encode(v);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Amf3Encode)->Unit(benchmark::kMicrosecond);

void BM_Amf3Decode(benchmark::State& state) {
  const auto& bytes = theBytes();
  for (auto _ : state) {
    auto decoded = amf3::Amf3::decode(bytes);
    if (!decoded.ok) state.SkipWithError(decoded.error.c_str());
    benchmark::DoNotOptimize(decoded.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Amf3Decode)->Unit(benchmark::kMicrosecond);

// The baseline: copying the encoded reply into a buffer of its size.
void BM_Memcpy(benchmark::State& state) {
  const auto& bytes = theBytes();
  std::vector<uint8_t> target(bytes.size());
  for (auto _ : state) {
    std::memcpy(target.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's throughput for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) rates[run.run_name.function_name] = it->second.value;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("reply: %zu bytes, 2000 records of 30 fields\n", theBytes().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto rate = [&](const char* name) {
    auto it = reporter.rates.find(name);
    return it == reporter.rates.end() ? 0.0 : it->second;
  };
  const double copy = rate("BM_Memcpy");
  for (const char* name : {"BM_Amf3Encode", "BM_Amf3Decode"}) {
    const double r = rate(name);
    if (r <= 0 || copy <= 0) continue;
    std::printf(
        "%s: %.1f MB/s, memcpy %.1f MB/s, memcpy is %.1fx faster (codec at %.4f of memcpy)\n", name,
        r / 1e6, copy / 1e6, copy / r, r / copy);
  }
  return 0;
}
