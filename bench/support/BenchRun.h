#pragma once

#include <chrono>
#include <vector>

namespace orvo::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds since `start`.
double msSince(Clock::time_point start);

// The q-quantile (0..1) of the values (sorted in place); 0 when there are none.
double quantile(std::vector<double>& values, double q);

// Runs the registered Google benchmarks as asked on the command line, then `report` (which
// prints the figures the benchmarks collected). Answers the program's exit status.
int runThenReport(int argc, char** argv, void (*report)());

}  // namespace orvo::bench
