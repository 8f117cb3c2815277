#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default
# 30) on a scratch copy of its seed corpus. A crash or a failed property fails the run; the input
# that caused it is kept in the scratch folder and printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${FUZZ_BUILD_DIR:-"$root/build-fuzz"}
seconds=${FUZZ_SECONDS:-30}

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANIX_FUZZ=ON -DKORVANIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-fuzz.XXXXXX")
status=0
for target in "$build_dir"/tests/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  work="$scratch/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -r "$root/tests/fuzz/corpus/$name/." "$work/corpus/" 2>/dev/null || true
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
    echo "fuzz $name: $(grep -E '^stat::number_of_executed_units' "$work/log" | awk '{print $2}') runs, no failure"
  else
    echo "fuzz $name: FAILED"
    grep -E 'property failed|ERROR|SUMMARY' "$work/log" | head -5
    ls "$work/artifacts"
    status=1
  fi
done
[ $status -eq 0 ] && rm -rf "$scratch"
exit $status
