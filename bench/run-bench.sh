#!/usr/bin/env bash
# Times korvanix on a generated board against cp copying the same upload logs, and reports the
# peak memory. Usage: bench/run-bench.sh [LINES] [NODES] [RUNS]
# Builds korvanix into build-bench (or KORVANIX_BUILD_DIR), works in a scratch directory, and
# prints the best of RUNS runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1000000}
nodes=${2:-1}
runs=${3:-5}

# KORVANIX_BUILD_DIR names another build directory; only korvanix is built there.
build_dir=${KORVANIX_BUILD_DIR:-"$root/build-bench"}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target korvanix >/dev/null
korvanix="$build_dir/generator/korvanix"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$root/bench/make-bench-board.py" "$scratch" "$lines" "$nodes"
logs=("$scratch"/host/UDLOG*.TXT)
echo "logs: ${#logs[@]} file(s), $(cat "${logs[@]}" | wc -c) bytes, $lines upload lines"

# Each measurement prints "seconds max-resident-KiB" (the wall clock to the microsecond, the peak
# memory from GNU time); the best time of the runs is kept. The first command makes ready and is
# not timed (deleting a large file costs time of its own), the second is timed.
measure() {
  local best="" line start end prepare=$1
  shift
  for _ in $(seq "$runs"); do
    "$prepare"
    start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME
    line="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }') $(cut -d' ' -f2 "$scratch/time")"
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "$best"
}

empty_copy() { rm -rf "$scratch/copy" && mkdir "$scratch/copy"; }
copy_logs() { /usr/bin/time -o "$scratch/time" -f "%e %M" cp "${logs[@]}" "$scratch/copy/"; }
no_charts() { rm -f "$scratch"/board/KORVANIX.[0-9]* "$scratch/host/KORVANIX.TMP"; }
nothing() { :; }
run_korvanix() {
  (cd "$scratch/board" && vantrel="$scratch/host" /usr/bin/time -o "$scratch/time" -f "%e %M" \
    "$korvanix" </dev/null)
}

read -r cp_seconds cp_memory < <(measure empty_copy copy_logs)
read -r first_seconds first_memory < <(measure no_charts run_korvanix)
# One untimed run first, so every timed run finds the charts of a run over the same log, which it
# leaves alone, as a scheduled run does when no upload came in between.
run_korvanix >/dev/null
read -r again_seconds again_memory < <(measure nothing run_korvanix)
charts=$(ls "$scratch"/board/KORVANIX.[0-9]* | wc -l)
echo "cp of the logs:                         ${cp_seconds} s, peak ${cp_memory} KiB"
echo "korvanix, no chart files yet ($charts made): ${first_seconds} s, peak ${first_memory} KiB"
echo "korvanix again, charts left alone:      ${again_seconds} s, peak ${again_memory} KiB"
awk -v f="$first_seconds" -v k="$again_seconds" -v c="$cp_seconds" \
  'BEGIN { if (c > 0) printf "ratio korvanix / cp: %.1f with no chart files yet, %.1f again over the same log\n", f / c, k / c }'
