#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (installed with its fuzzer runtime when missing) and
# runs each for a bounded time (FUZZ_SECONDS, default 30) on a scratch copy of its seed corpus, as
# many at once as there are processors. A crash or a failed property fails the run; the input
# that caused it is kept in the scratch folder and its name printed, ready to be added to
# tests/fuzz/corpus/<target>/ once the fault is mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh" clang
build_dir=${FUZZ_BUILD_DIR:-"$root/build-fuzz"}
seconds=${FUZZ_SECONDS:-30}
parallel=${FUZZ_JOBS:-$(nproc)}

# The fuzz build is clang's whatever compiler its folder was configured with before: a folder
# configured with another compiler is configured afresh, and one that still does not name clang++
# after that stops the run.
clang=$(command -v clang++) || { echo "run-fuzzers.sh: no clang++ (scripts/install-packages.sh clang)" >&2; exit 1; }
cached_compiler() {
  sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null
}
same_file() { [ "$(realpath "$1" 2>/dev/null)" = "$(realpath "$2")" ]; }
if [ -f "$build_dir/CMakeCache.txt" ] && ! same_file "$(cached_compiler)" "$clang"; then
  echo "run-fuzzers.sh: $build_dir was configured with $(cached_compiler); configuring it afresh with $clang"
  rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
fi
"$root/scripts/build.sh" "$build_dir" -DCMAKE_CXX_COMPILER="$clang" -DKORVANIX_FUZZ=ON \
  -DKORVANIX_BUILD_TESTS=OFF
same_file "$(cached_compiler)" "$clang" ||
  { echo "run-fuzzers.sh: $build_dir builds with $(cached_compiler), not $clang" >&2; exit 1; }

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
