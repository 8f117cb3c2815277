#!/usr/bin/env bash
# Configures and builds the project into the folder given (default: build). Quiet when all goes
# well but for CMake's warnings; when the configuration or the build fails, prints what CMake and
# the compiler said (kept in configure.log and build.log in the build folder) and fails.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, bounds the parallel jobs (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build"}
shift || true
mkdir -p "$build_dir"

# quietly STEP COMMAND...: runs COMMAND with its output in STEP.log; on failure shows the log.
quietly() {
  local step=$1 log=$build_dir/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "build.sh: $step failed in $build_dir (output above, kept in $log)" >&2
    exit 1
  fi
}

quietly configure cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANIX_WERROR=ON "$@"
sed -n '/^CMake Warning/,/^$/p' "$build_dir/configure.log" >&2
quietly build cmake --build "$build_dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
