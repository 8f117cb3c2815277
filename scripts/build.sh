#!/usr/bin/env bash
# Configures and builds the project into the folder given (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build"}
shift || true
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANIX_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null
