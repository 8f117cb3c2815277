#!/usr/bin/env bash
# Peak memory (and time) of korvanix on hostile upload logs, next to a well-formed log of the
# same line count. Usage: bench/run-hostile-bench.sh [HUGE_MIB]
# Builds korvanix into build-bench (or KORVANIX_BUILD_DIR), works in a scratch directory, prints
# one line per log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
huge=${1:-64}

# KORVANIX_BUILD_DIR names another build directory; only korvanix is built there.
build_dir=${KORVANIX_BUILD_DIR:-"$root/build-bench"}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target korvanix >/dev/null
korvanix="$build_dir/generator/korvanix"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-hostile.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The board of the large-log benchmark: 200 conferences in list mode 3, 201 charts.
python3 "$root/bench/make-bench-board.py" "$scratch" 1000000 1
mv "$scratch/host/UDLOG0.TXT" "$scratch/well-formed.log"

measure() {
  local log=$1
  cp "$log" "$scratch/host/UDLOG0.TXT"
  (cd "$scratch/board" && vantrel="$scratch/host" /usr/bin/time -o "$scratch/time" -f "%e %M" \
    "$korvanix" </dev/null >/dev/null 2>"$scratch/err") || true
  read -r seconds peak <"$scratch/time"
  printf '%-34s %8s MB log  %6s s  peak %7s KiB  work file %s bytes\n' "$(basename "$log")" \
    "$(($(stat -c %s "$log") / 1000000))" "$seconds" "$peak" "$(stat -c %s "$scratch/host/KORVANIX.TMP")"
}

python3 "$root/bench/make-hostile-log.py" random "$scratch/random-1e6-lines.log"
python3 "$root/bench/make-hostile-log.py" long "$scratch/64-lines-of-1MiB.log"
python3 "$root/bench/make-hostile-log.py" huge "$scratch/one-${huge}MiB-line.log" "$huge"
python3 "$root/bench/make-hostile-log.py" nul "$scratch/${huge}MiB-of-NUL.log" "$huge"
for log in "$scratch/well-formed.log" "$scratch/random-1e6-lines.log" \
    "$scratch/64-lines-of-1MiB.log" "$scratch/one-${huge}MiB-line.log" "$scratch/${huge}MiB-of-NUL.log"; do
  measure "$log"
done
