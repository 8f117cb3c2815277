#!/usr/bin/env bash
# Wall clock and peak memory of korvaview in each form on a large file of short coloured lines.
# Usage: bench/run-viewer-bench.sh [LINES] [RUNS]
# Builds korvaview into build-bench (or KORVANIX_BUILD_DIR), or takes the one that KORVAVIEW names
# (another build, to compare); the file, LINES times "ESC[1;33mHello world line" CR LF (500,000:
# 12.5 MB), is made in a scratch directory. Prints the best of RUNS runs of each form, its output
# sent to /dev/null.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${1:-500000}
runs=${2:-5}

if [ -z "${KORVAVIEW:-}" ]; then
  build_dir=${KORVANIX_BUILD_DIR:-"$root/build-bench"}
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON >/dev/null
  cmake --build "$build_dir" -j "$(nproc)" --target korvaview >/dev/null
  KORVAVIEW="$build_dir/viewer/korvaview"
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvaview-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 -c "import sys; sys.stdout.buffer.write(b'\x1b[1;33mHello world line\r\n' * $lines)" \
  >"$scratch/BIG.ANS"
echo "file: $(stat -c %s "$scratch/BIG.ANS") bytes, $lines lines"

# Each run prints "seconds max-resident-KiB" from GNU time; the fastest of the runs is kept.
for form in "" --text --html --screen --raw; do
  best=""
  for _ in $(seq "$runs"); do
    # shellcheck disable=SC2086  # no option, or one
    /usr/bin/time -o "$scratch/time" -f "%e %M" "$KORVAVIEW" $form "$scratch/BIG.ANS" >/dev/null
    line=$(cat "$scratch/time")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  read -r seconds peak <<<"$best"
  printf 'korvaview %-9s %6s s  peak %7s KiB\n' "${form:-(none)}" "$seconds" "$peak"
done
