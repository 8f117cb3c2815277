#!/usr/bin/env bash
# Times korvanix on a generated board against cp copying the same upload logs, in the same run,
# and reports each run as a ratio to cp, with the peak memory, each against its target. Usage:
#   bench/run-bench.sh [LINES] [NODES] [ROUNDS]
# Builds korvanix into build-bench (or KORVANIX_BUILD_DIR), works in a scratch directory. Each
# round times, one after another: cp of the logs into an empty directory; korvanix on the board
# without chart files and without a work file (a first run); korvanix after 20 new uploads were
# appended to UDLOG0.TXT, with the charts and the work file of the run before it there (a cron
# run); korvanix on an empty UDLOG0.TXT with its 201 charts there; and cp and a cron run on a
# board of 10^5 lines. Printed are the medians over the rounds, each ratio the median of the
# rounds' own ratios, so that a slow moment of a shared machine weighs on both sides of a ratio.
# Where valgrind is installed, the instructions of one cron run on the board are counted with
# callgrind, which the machine's load does not move.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-1000000}
nodes=${2:-1}
rounds=${3:-9}
small_lines=100000

# KORVANIX_BUILD_DIR names another build directory; only korvanix is built there.
build_dir=${KORVANIX_BUILD_DIR:-"$root/build-bench"}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target korvanix >/dev/null
korvanix="$build_dir/generator/korvanix"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$root/bench/make-bench-board.py" "$scratch/large" "$lines" "$nodes"
logs=("$scratch"/large/host/UDLOG*.TXT)
echo "logs: ${#logs[@]} file(s), $(cat "${logs[@]}" | wc -c) bytes, $lines upload lines"
# The empty log's board: the same 200 conferences, an empty UDLOG0.TXT and no node logs; and the
# board of 10^5 lines.
python3 "$root/bench/make-bench-board.py" "$scratch/empty" 0 1
python3 "$root/bench/make-bench-board.py" "$scratch/small" "$small_lines" 1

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
large_run=(env -C "$scratch/large/board" vantrel="$scratch/large/host" "$korvanix")
empty_run=(env -C "$scratch/empty/board" vantrel="$scratch/empty/host" "$korvanix")
small_run=(env -C "$scratch/small/board" vantrel="$scratch/small/host" "$korvanix")

# Twenty uploads with a stamp after every other, spread over the conferences, as a board gets
# between two scheduled runs.
uploaded=0
append_uploads() {
  for _ in $(seq 20); do
    uploaded=$((uploaded + 1))
    printf 'U 99-12-31 23:59 #1 Bench Caller up NEW%05d.ZIP conf:%d 1000b 28800bps\r\n' \
      "$uploaded" $((uploaded * 37 % 200 + 1))
  done >>"$scratch/$1/host/UDLOG0.TXT"
}

# One untimed run of each kind first, so that files and caches are as they are from then on.
"${large_run[@]}" >/dev/null
"${empty_run[@]}" >/dev/null
"${small_run[@]}" >/dev/null
for _ in $(seq "$rounds"); do
  rm -rf "$scratch/copy" && mkdir "$scratch/copy"
  timed cp cp "${logs[@]}" "$scratch/copy/"
  # Deleting a large file costs time of its own on some file systems: not part of a first run.
  rm -f "$scratch"/large/board/KORVANIX.[0-9]* "$scratch/large/host/KORVANIX.TMP"
  timed first "${large_run[@]}"
  append_uploads large
  timed cron "${large_run[@]}"
  timed empty "${empty_run[@]}"
  rm -rf "$scratch/copy" && mkdir "$scratch/copy"
  timed small_cp cp "$scratch/small/host/UDLOG0.TXT" "$scratch/copy/"
  append_uploads small
  timed small_cron "${small_run[@]}"
done

# median FILE COLUMN: the median of a column of numbers.
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# ratio NAME CP: the median of NAME's time over CP's, round by round.
ratio() {
  paste -d' ' "$scratch/$1.times" "$scratch/$2.times" | awk '{ print $1 / $3 }' >"$scratch/$1.ratios"
  median "$scratch/$1.ratios" 1
}
# report WHAT NAME CP TARGET: a run's median time, its ratio to CP's and its peak memory.
report() {
  printf '%-46s %7.3f s  %5.2f x cp  peak %6d KiB  target %s\n' "$1" \
    "$(median "$scratch/$2.times" 1)" "$(ratio "$2" "$3")" "$(median "$scratch/$2.times" 2)" "$4"
}
charts=$(ls "$scratch"/large/board/KORVANIX.[0-9]* | wc -l)
printf 'median of %d rounds; %d charts\n' "$rounds" "$charts"
printf '%-46s %7.3f s               peak %6d KiB\n' \
  "cp of the logs into an empty directory" "$(median "$scratch/cp.times" 1)" \
  "$(median "$scratch/cp.times" 2)"
report "korvanix, first run (no charts, no work file)" first cp "<= 2.0 x cp"
report "korvanix, cron run (20 new uploads)" cron cp "<= 1.5 x cp"
printf '%-46s %7.1f ms              peak %6d KiB  target <= 15 ms\n' \
  "korvanix, empty log (201 charts there)" \
  "$(awk -v s="$(median "$scratch/empty.times" 1)" 'BEGIN { print s * 1000 }')" \
  "$(median "$scratch/empty.times" 2)"
printf '%-46s %7.3f s               peak %6d KiB\n' \
  "cp of the $small_lines-line log" "$(median "$scratch/small_cp.times" 1)" \
  "$(median "$scratch/small_cp.times" 2)"
report "korvanix, cron run, $small_lines lines" small_cron small_cp "<= 3 x cp"

if command -v valgrind >/dev/null; then
  append_uploads large
  instructions=$(cd "$scratch/large/board" && vantrel="$scratch/large/host" \
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$korvanix" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  printf '%-46s %7d per log line (%d in all)  target <= 300 for 10^6 lines in 1 log\n' \
    "korvanix, cron run, instructions (callgrind)" $((instructions / lines)) "$instructions"
else
  echo "valgrind not found: no instruction count"
fi
