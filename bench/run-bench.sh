#!/usr/bin/env bash
# Times korvanix on a generated board against cp copying the same upload logs, in the same run,
# and reports each run as a ratio to cp, with the peak memory. Usage:
#   bench/run-bench.sh [LINES] [NODES] [ROUNDS]
# Builds korvanix into build-bench (or KORVANIX_BUILD_DIR), works in a scratch directory. Each
# round times, one after another: cp of the logs into an empty directory; korvanix on the board
# without chart files and without a work file (a first run); korvanix after 20 new uploads were
# appended to UDLOG0.TXT, with the charts and the work file of the run before it there (a cron
# run); korvanix on an empty UDLOG0.TXT with its 201 charts there. Printed are the medians over
# the rounds, each ratio the median of the rounds' own ratios, so that a slow moment of a shared
# machine weighs on both sides of a ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1000000}
nodes=${2:-1}
rounds=${3:-9}

# KORVANIX_BUILD_DIR names another build directory; only korvanix is built there.
build_dir=${KORVANIX_BUILD_DIR:-"$root/build-bench"}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target korvanix >/dev/null
korvanix="$build_dir/generator/korvanix"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$root/bench/make-bench-board.py" "$scratch" "$lines" "$nodes"
logs=("$scratch"/host/UDLOG*.TXT)
echo "logs: ${#logs[@]} file(s), $(cat "${logs[@]}" | wc -c) bytes, $lines upload lines"
# The empty log's board: the same 200 conferences, an empty UDLOG0.TXT and no node logs.
python3 "$root/bench/make-bench-board.py" "$scratch/empty" 0 1

# timed NAME COMMAND...: runs COMMAND under GNU time and appends "seconds peak-KiB" to NAME's
# file: the wall clock to the microsecond from the shell, the peak resident memory from time.
timed() {
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  /usr/bin/time -o "$scratch/time" -f "%M" "$@" >/dev/null </dev/null
  end=$EPOCHREALTIME
  echo "$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }') $(cat "$scratch/time")" \
    >>"$scratch/$name.times"
}
# korvanix in a board's directory, for its host directory.
board_run=(env -C "$scratch/board" vantrel="$scratch/host" "$korvanix")
empty_run=(env -C "$scratch/empty/board" vantrel="$scratch/empty/host" "$korvanix")

# Twenty uploads with a stamp after every other, spread over the conferences, as a board gets
# between two scheduled runs.
uploaded=0
append_uploads() {
  local count
  for count in $(seq 20); do
    uploaded=$((uploaded + 1))
    printf 'U 99-12-31 23:59 #1 Bench Caller up NEW%05d.ZIP conf:%d 1000b 28800bps\r\n' \
      "$uploaded" $((uploaded * 37 % 200 + 1))
  done >>"$scratch/host/UDLOG0.TXT"
}

# One untimed run of each kind first, so that files and caches are as they are from then on.
"${empty_run[@]}" >/dev/null
"${board_run[@]}" >/dev/null
for _ in $(seq "$rounds"); do
  rm -rf "$scratch/copy" && mkdir "$scratch/copy"
  timed cp cp "${logs[@]}" "$scratch/copy/"
  # Deleting a large file costs time of its own on some file systems: not part of a first run.
  rm -f "$scratch"/board/KORVANIX.[0-9]* "$scratch/host/KORVANIX.TMP"
  timed first "${board_run[@]}"
  append_uploads
  timed cron "${board_run[@]}"
  timed empty "${empty_run[@]}"
done

# median FILE COLUMN: the median of a column of numbers.
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# ratio NAME: the median of NAME's time over cp's, round by round.
ratio() {
  paste -d' ' "$scratch/$1.times" "$scratch/cp.times" | awk '{ print $1 / $3 }' >"$scratch/$1.ratios"
  median "$scratch/$1.ratios" 1
}
charts=$(ls "$scratch"/board/KORVANIX.[0-9]* | wc -l)
printf 'median of %d rounds; %d charts\n' "$rounds" "$charts"
printf '%-44s %8.3f s                peak %6d KiB\n' "cp of the logs into an empty directory" \
  "$(median "$scratch/cp.times" 1)" "$(median "$scratch/cp.times" 2)"
printf '%-44s %8.3f s  %5.2f x cp   peak %6d KiB\n' "korvanix, first run (no charts, no work file)" \
  "$(median "$scratch/first.times" 1)" "$(ratio first)" "$(median "$scratch/first.times" 2)"
printf '%-44s %8.3f s  %5.2f x cp   peak %6d KiB\n' "korvanix, cron run (20 new uploads)" \
  "$(median "$scratch/cron.times" 1)" "$(ratio cron)" "$(median "$scratch/cron.times" 2)"
printf '%-44s %8.1f ms               peak %6d KiB\n' "korvanix, empty log (201 charts there)" \
  "$(awk -v s="$(median "$scratch/empty.times" 1)" 'BEGIN { print s * 1000 }')" \
  "$(median "$scratch/empty.times" 2)"
