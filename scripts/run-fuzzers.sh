#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, default
# 30) on a scratch copy of its seed corpus, as many at once as there are processors. A crash or a
# failed property fails the run; the input that caused it is kept in the scratch folder and its
# name printed, ready to be added to tests/fuzz/corpus/<target>/ once the fault is mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${FUZZ_BUILD_DIR:-"$root/build-fuzz"}
seconds=${FUZZ_SECONDS:-30}
parallel=${FUZZ_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANIX_FUZZ=ON -DKORVANIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-fuzz.XXXXXX")

# fuzz TARGET: runs one target in its own folder and leaves its exit status in the folder.
fuzz() {
  local target=$1 name=${1##*/fuzz_}
  local work="$scratch/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -r "$root/tests/fuzz/corpus/$name/." "$work/corpus/" 2>/dev/null || true
  local status=0
  # A target's own scratch files go to its folder too, so nothing stays behind in /tmp.
  (cd "$work" && TMPDIR="$work" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1) ||
    status=$?
  echo "$status" >"$work/status"
}

targets=("$build_dir"/tests/fuzz/fuzz_*)
running=0
for target in "${targets[@]}"; do
  fuzz "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  work="$scratch/$name"
  if [ "$(cat "$work/status")" = 0 ]; then
    echo "fuzz $name: $(grep -E '^stat::number_of_executed_units' "$work/log" | awk '{print $2}') runs, no failure"
  else
    echo "fuzz $name: FAILED (log and input in $work)"
    grep -E 'property failed|ERROR|SUMMARY' "$work/log" | head -5
    ls "$work/artifacts"
    status=1
  fi
done
[ $status -eq 0 ] && rm -rf "$scratch"
exit $status
