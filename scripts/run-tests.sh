#!/usr/bin/env bash
# Builds everything and runs the whole test suite, phase by phase: the normal build, the same
# tests again in a sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, the fault tests
# and the terminal test included, so the built programs run sanitized too), the same again built
# with clang, the cross builds for aarch64 and armhf under qemu-user (scripts/run-cross-tests.sh),
# the Windows cross build under wine (scripts/run-windows-tests.sh), then every fuzz target for a
# bounded time (FUZZ_SECONDS, default 30; scripts/run-fuzzers.sh). Each phase first installs the
# packages of its own groups (scripts/install-packages.sh), each group once in the run.
#
# It prints a line for each phase (its name, its time, the tests that passed out of how many)
# and keeps all the phase printed in tests.log in its build folder. A failed phase's line is
# followed by its failing tests with their output (ctest --output-on-failure's, or the fuzzers'
# crash lines), or, when it failed before its tests, by the end of its log, and by its log's
# name. The phases after a failed one run all the same; the summary at the end names the failed
# phases with their logs, and the run then fails.
#
# CMAKE_BUILD_PARALLEL_LEVEL bounds the jobs of each build and CTEST_PARALLEL_LEVEL the tests
# that run at once; each is one per processor when unset.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/test-phases.sh"
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
KORVANIX_PACKAGE_RECORD=$(mktemp "${TMPDIR:-/tmp}/korvanix-packages.XXXXXX") || exit 1
export KORVANIX_PACKAGE_RECORD
trap 'rm -f "$KORVANIX_PACKAGE_RECORD"' EXIT

# run_ctest DIR: the tests of the build in DIR.
run_ctest() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"
}
normal_build() {
  "$root/scripts/install-packages.sh" --tests &&
    "$root/scripts/build.sh" "$root/build" -DKORVANIX_BUILD_TESTS=ON &&
    run_ctest "$root/build"
}
sanitizer_build() {
  "$root/scripts/install-packages.sh" --tests &&
    "$root/scripts/build.sh" "$root/build-asan" -DKORVANIX_BUILD_TESTS=ON -DKORVANIX_SANITIZE=ON &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      run_ctest "$root/build-asan"
}
clang_build() {
  "$root/scripts/install-packages.sh" --tests clang &&
    CXX=clang++ "$root/scripts/build.sh" "$root/build-clang" -DKORVANIX_BUILD_TESTS=ON &&
    run_ctest "$root/build-clang"
}

run_phase "normal build" "$root/build/tests.log" normal_build
run_phase "sanitizer build" "$root/build-asan/tests.log" sanitizer_build
run_phase "clang build" "$root/build-clang/tests.log" clang_build
for target in aarch64 armhf; do
  run_phase "$target cross build" "$root/build-$target/tests.log" \
    "$root/scripts/run-cross-tests.sh" "$target"
done
run_phase "windows build under wine" "$root/build-windows/tests.log" \
  "$root/scripts/run-windows-tests.sh"
run_phase "fuzz targets" "${FUZZ_BUILD_DIR:-$root/build-fuzz}/tests.log" \
  "$root/scripts/run-fuzzers.sh"
report_phases
