#!/usr/bin/env bash
# Cross-builds the project for 64-bit ARM (aarch64) and 32-bit ARM (armhf), as run by a Raspberry
# Pi, with Debian's cross compilers, and runs the tests of each build under qemu-user through
# ctest: the unit tests, the generator's end-to-end tests, the manager's terminal test, the
# viewer's and the install tests. The fault tests run in native builds only; each cross build
# lists them as one skipped test. Any failure fails the run.
#
#   run-cross-tests.sh [aarch64 | armhf]: the one target named, or both
#
# CTEST_PARALLEL_LEVEL bounds the tests that run at once (default: one per processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The cross compilers and qemu-user are Debian's amd64 packages; on an ARM machine itself the
# native build of scripts/run-tests.sh is the test of that machine.
architecture=$(dpkg --print-architecture)
if [ "$architecture" != amd64 ]; then
  echo "skipped: the cross builds are made on amd64 machines (this one is $architecture)"
  exit 0
fi

# Each target: the name of its build folder and the triplet of its toolchain file.
targets=("aarch64 aarch64-linux-gnu" "armhf arm-linux-gnueabihf")
case ${1:-} in
  "") ;;
  aarch64) targets=("${targets[0]}") ;;
  armhf) targets=("${targets[1]}") ;;
  *)
    echo "usage: run-cross-tests.sh [aarch64 | armhf]" >&2
    exit 2
    ;;
esac
"$root/scripts/install-packages.sh" --tests cross

for target in "${targets[@]}"; do
  read -r name triplet <<<"$target"
  build_dir="$root/build-$name"
  echo "== cross build $name (after ${SECONDS}s)"
  toolchain=()
  # The toolchain file counts only when a build folder is configured for the first time.
  [ -f "$build_dir/CMakeCache.txt" ] ||
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake")
  "$root/scripts/build.sh" "$build_dir" "${toolchain[@]}"
  ctest --test-dir "$build_dir" --output-on-failure --no-tests=error \
    -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
done
