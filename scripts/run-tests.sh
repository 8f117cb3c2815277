#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the normal build, the same tests again in a
# sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, the fault tests and the
# terminal test included, so the built programs run sanitized too), the same again built with
# clang, the cross builds for aarch64 and armhf under qemu-user (scripts/run-cross-tests.sh), the
# Windows cross build under wine (scripts/run-windows-tests.sh), then every fuzz target for a
# bounded time (FUZZ_SECONDS, default 30). Any failure fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh" --tests

phase() {
  echo "== $1 (after ${SECONDS}s)"
}

phase "normal build"
"$root/scripts/build.sh" "$root/build" -DKORVANIX_BUILD_TESTS=ON
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j "$(nproc)"

phase "sanitizer build"
"$root/scripts/build.sh" "$root/build-asan" -DKORVANIX_BUILD_TESTS=ON -DKORVANIX_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j "$(nproc)"

phase "clang build"
CXX=clang++ "$root/scripts/build.sh" "$root/build-clang" -DKORVANIX_BUILD_TESTS=ON
ctest --test-dir "$root/build-clang" --output-on-failure --no-tests=error -j "$(nproc)"

phase "cross builds"
"$root/scripts/run-cross-tests.sh"

phase "windows build under wine"
"$root/scripts/run-windows-tests.sh"

phase "fuzz targets"
"$root/scripts/run-fuzzers.sh"
phase "all passed"
