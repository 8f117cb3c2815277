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
# memory from GNU time); the best time of the runs is kept.
measure() {
  local best="" line start end
  for _ in $(seq "$runs"); do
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

copy_logs() {
  rm -rf "$scratch/copy" && mkdir "$scratch/copy"
  /usr/bin/time -o "$scratch/time" -f "%e %M" cp "${logs[@]}" "$scratch/copy/"
}
run_korvanix() {
  (cd "$scratch/board" && vantrel="$scratch/host" /usr/bin/time -o "$scratch/time" -f "%e %M" \
    "$korvanix" </dev/null)
}
first_run() {
  rm -f "$scratch"/board/KORVANIX.[0-9]* "$scratch/host/KORVANIX.TMP"
  run_korvanix
}

read -r cp_seconds cp_memory < <(measure copy_logs)
read -r first_seconds first_memory < <(measure first_run)
read -r again_seconds again_memory < <(measure run_korvanix)
charts=$(ls "$scratch"/board/KORVANIX.[0-9]* | wc -l)
echo "cp of the logs:                         ${cp_seconds} s, peak ${cp_memory} KiB"
echo "korvanix, no chart files yet ($charts made): ${first_seconds} s, peak ${first_memory} KiB"
echo "korvanix, replacing the chart files:    ${again_seconds} s, peak ${again_memory} KiB"
awk -v f="$first_seconds" -v k="$again_seconds" -v c="$cp_seconds" \
  'BEGIN { if (c > 0) printf "ratio korvanix / cp: %.1f with no chart files yet, %.1f replacing them\n", f / c, k / c }'
