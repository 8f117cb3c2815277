#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the normal build, the same tests again in a
# sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer), then every fuzz target for a
# bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"

echo "== normal build"
"$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DKORVANIX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$(nproc)"

echo "== fuzz targets"
"$root/scripts/run-fuzzers.sh"
