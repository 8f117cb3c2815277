#!/usr/bin/env bash
# Peak memory of korvanix and korvacfg on hostile inputs: one 200 MiB upload line, 2 GiB of NUL
# bytes, a 100 MB KORVANIX.CFG, and 201 lists of the longest uploads. Usage: bench/run-memory-bench.sh
# Builds both programs into build-bench (or KORVANIX_BUILD_DIR); the inputs are sparse files in a
# scratch directory, removed afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${KORVANIX_BUILD_DIR:-"$root/build-bench"}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target korvanix korvacfg >/dev/null
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-memory.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$root/bench/measure-memory.py" "$build_dir/generator/korvanix" \
  "$build_dir/manager/korvacfg" "$scratch"
