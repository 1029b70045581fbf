#!/usr/bin/env bash
# Fuzzes every parser of outside text: builds the libFuzzer targets of fuzz/ with clang in
# build/fuzz, runs each for SECONDS (600 unless given; TARGET names pick some of them) starting
# from its committed corpus, and prints per target the executions, the corpus size and the
# findings. New interesting inputs go to build/fuzz/corpus/<name>, findings (crash-*, leak-*,
# timeout-*, oom-*) to build/fuzz/findings/<name>; the committed corpus is only read. Exits
# non-zero when any target found something.
#
#   bash tools/fuzz.sh            # every target, 10 minutes each
#   bash tools/fuzz.sh 60 table   # one target for a minute
#
# FUZZ_PARALLEL (default: the core count) targets run at once; FUZZ_JOBS (default: the core
# count) compile jobs build them; FUZZ_TIMEOUT (default 1) seconds make one input a hang.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
[ $# -gt 0 ] && shift
cores=$(nproc 2>/dev/null || echo 2)
parallel=${FUZZ_PARALLEL:-$cores}
jobs=${FUZZ_JOBS:-$cores}
timeout=${FUZZ_TIMEOUT:-1}
build=build/fuzz

bash tools/setup-debian.sh

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
  -DTORNADO_FUZZ=ON -DTORNADO_BUILD_TESTS=OFF -DTORNADO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "$jobs"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/fuzz_*.cpp; do
    name=${source#fuzz/fuzz_}
    targets+=("${name%.cpp}")
  done
fi

run_target() {
  local name=$1
  local scratch="$build/corpus/$name" findings="$build/findings/$name"
  mkdir -p "$scratch" "$findings"
  # The scratch folder comes first: libFuzzer adds new inputs to its first corpus folder.
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=1536 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$scratch" "fuzz/corpus/$name" \
    >"$build/$name.log" 2>&1 || true
}

stat_of() {
  sed -n "s/^stat::$2: *//p" "$build/$1.log" | tail -1
}

running=0
for name in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$name" ] || { echo "no fuzz target '$name'" >&2; exit 2; }
  rm -rf "$build/findings/$name"
  run_target "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-14s %14s %10s %8s %s\n' target executions execs/s corpus findings
for name in "${targets[@]}"; do
  corpus=$(find "$build/corpus/$name" "fuzz/corpus/$name" -type f | wc -l)
  found=$(find "$build/findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  count=$(printf '%s' "$found" | grep -c . || true)
  printf '%-14s %14s %10s %8s %s\n' "$name" "$(stat_of "$name" number_of_executed_units)" \
    "$(stat_of "$name" average_exec_per_sec)" "$corpus" "$count"
  if [ "$count" -gt 0 ]; then
    status=1
    printf '    %s\n' $found
    echo "    log: $build/$name.log"
  fi
done
exit "$status"
