#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the normal build (tests, benchmarks compiled) and its ctest run;
#   2. a second build with AddressSanitizer and UndefinedBehaviorSanitizer, tests again;
#   3. a plain Release build (-O3, warnings still errors), so that it keeps building;
#   4. the libFuzzer targets, built with clang and each run for FUZZ_SECONDS (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

"$root/scripts/install-deps.sh"

jobs=$(nproc)
# What each build leaves on the disk, so that a run which runs out of room shows where it went.
disk_left() { echo "   $(df -h --output=avail . | tail -n 1 | tr -d ' ') left on the disk"; }
fuzz_seconds=${FUZZ_SECONDS:-60}
export TZ=Asia/Shanghai

echo "== build (release with debug info)"
# Line tables are debug info enough for a failing test's backtrace, at a fraction of the disk
# that full debug info takes in forty-odd test programs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  >/dev/null
cmake --build build -j "$jobs"
disk_left
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== build (address and undefined-behaviour sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVELO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
disk_left
echo "== tests under sanitizers"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1" \
LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

echo "== build (release)"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$jobs"
disk_left

if compgen -G "fuzz/*.cpp" >/dev/null; then
  echo "== fuzz targets (${fuzz_seconds}s each)"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVELO_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs"
  disk_left
  for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    corpus="build-fuzz/corpus-$name"
    mkdir -p "$corpus"
    seeds="fuzz/corpus/$name"
    args=("$corpus")
    [ -d "$seeds" ] && args+=("$seeds")
    echo "-- $name"
    "build-fuzz/fuzz/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
      -timeout=10 -print_final_stats=1 "${args[@]}" 2>&1 | tail -n 12
    # tail hides the fuzzer's exit status; PIPESTATUS keeps it.
    status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
      echo "fuzz target $name failed with status $status"
      exit "$status"
    fi
  done
fi
echo "== all tests passed"
