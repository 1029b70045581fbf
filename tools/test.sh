#!/usr/bin/env bash
# Builds and runs every test: once in an optimised build (which also builds the benchmarks), once
# under AddressSanitizer and UndefinedBehaviorSanitizer. Installs what it needs on Debian first.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-debian.sh

jobs=$(nproc 2>/dev/null || echo 2)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 900
}

# Optimised without debug information and the sanitizer build with line tables only: they compile
# a quarter faster, and a failure still names its file and line. Both compile their sources in
# batches (about half the compile time of a full build).
echo "== release build =="
run_suite build/release -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DTORNADO_BUILD_BENCH=ON -DTORNADO_UNITY_BUILD=ON
echo "== sanitizer build (address, undefined) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTORNADO_SANITIZE=ON -DTORNADO_BUILD_BENCH=OFF -DTORNADO_UNITY_BUILD=ON
