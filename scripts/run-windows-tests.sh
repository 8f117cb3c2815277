#!/usr/bin/env bash
# Cross-builds the three programs and the tests for 64-bit Windows with mingw-w64 into
# build-windows, and runs the tests there under wine (a wine prefix of the build's own): the unit
# tests, the generator's end-to-end tests, the manager's screen tests and korvacfg in a console,
# the viewer's tests, the command lines, and the comparison of korvanix.exe's charts with the
# Linux build's byte for byte. The fault and install tests are Linux-only. The Linux build in
# build is made first when it is missing, for the comparison. CTEST_PARALLEL_LEVEL bounds the
# tests that run at once (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$root/build-windows"}
"$root/scripts/install-packages.sh" windows

[ -x "$root/build/generator/korvanix" ] || "$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$build_dir" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" \
  -DKORVANIX_LINUX_KORVANIX="$root/build/generator/korvanix"

# The prefix is made once, before the tests start wine in parallel.
export WINEDEBUG=-all WINEPREFIX="$build_dir/wineprefix"
[ -d "$WINEPREFIX" ] || /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error \
  -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
