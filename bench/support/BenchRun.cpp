/*
 * Times benchmark code and picks quantiles from samples; the runner parses the command line, runs
 * the benchmarks and shuts the library down before it calls the report.
 */
#include "support/BenchRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include "platform/memory/Allocator.h"

namespace orvo::bench {

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double quantile(std::vector<double>& values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Rounds to the nearest index: 10 values at q = 0.95 give 8.55 + 0.5, so index 9.
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * (values.size() - 1) + 0.5));
  return values[i];
}

int runThenReport(int argc, char** argv, void (*report)()) {
  // The process keeps its memory as tavelo does.
  platform::memory::Allocator::keepFreedMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  report();
  return 0;
}

}  // namespace orvo::bench
