#!/usr/bin/env bash
# Installs the Debian packages that a command of this project needs, when any is missing. Safe to
# run again: it does nothing once everything is there.
#
#   install-packages.sh [GROUP...] [PACKAGE...]
#
# It always installs what the build needs; each GROUP adds its set: --tests what the tests of a
# build need, clang the clang and the fuzzer runtime that this Debian release has, cross what
# scripts/run-cross-tests.sh needs (after adding the foreign architectures), windows what
# scripts/run-windows-tests.sh needs. PACKAGEs are installed as well. The package lists are read
# (apt-get update) only when something is missing.
#
# KORVANIX_PACKAGE_RECORD, when set, names a file that lists the groups already seen to in this
# run (scripts/run-tests.sh sets it): those are passed over, and the others are added to it, so
# that a run looks at each group's packages once.
set -euo pipefail

# The build: CMake, a C++20 compiler and make, ncursesw.
build_packages=(cmake make g++ libncurses-dev)

# The tests: GoogleTest; tmux for the terminal test; groff and man for the manual pages; systemd
# for systemd-analyze; dpkg-dev (dpkg-shlibdeps), lintian and fakeroot for the Debian package.
test_packages=(libgtest-dev tmux groff-base man-db systemd dpkg-dev lintian fakeroot)
# The browser that reads the chart's web page back; python3 for the viewer's comparisons of its
# cells with tmux's and the browser's.
test_packages+=(chromium python3)

# The clang build and the fuzzers: clang, and its fuzzer runtime (found below).
clang_packages=(clang)

# The cross set: Debian's cross compilers, the target's libraries from its multiarch packages
# (the run-time ones too, which qemu-user loads from /lib and /usr/lib/TRIPLET), and qemu-user.
cross_architectures=(arm64 armhf)
cross_packages=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user-static)
for architecture in "${cross_architectures[@]}"; do
  cross_packages+=("libc6:$architecture" "libstdc++6:$architecture" "libgtest-dev:$architecture"
    "libncurses-dev:$architecture")
done

# The Windows set: mingw-w64 with the posix thread model, GoogleTest's sources to build with it,
# wine64 to run the tests and tmux for the console test. Without the packages that wine only
# recommends: they would bring a 32-bit wine of every foreign architecture added above.
windows_packages=(g++-mingw-w64-x86-64-posix googletest wine64 tmux)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

groups=(build)
extra_packages=()
for argument in "$@"; do
  case $argument in
    --tests) groups+=(tests) ;;
    clang | cross | windows) groups+=("$argument") ;;
    *) extra_packages+=("$argument") ;;
  esac
done
record=${KORVANIX_PACKAGE_RECORD:-}
seen_to() {
  [ -n "$record" ] && grep -qx -- "$1" "$record" 2>/dev/null
}

# The packages to install with what they recommend, and those to install without.
packages=()
packages_without_recommends=()
clang=no
for group in "${groups[@]}"; do
  seen_to "$group" && continue
  [ -z "$record" ] || echo "$group" >>"$record"
  case $group in
    build) packages+=("${build_packages[@]}") ;;
    tests) packages+=("${test_packages[@]}") ;;
    clang)
      packages+=("${clang_packages[@]}")
      clang=yes
      ;;
    cross)
      packages+=("${cross_packages[@]}")
      for architecture in "${cross_architectures[@]}"; do
        dpkg --print-foreign-architectures | grep -qx "$architecture" ||
          $sudo dpkg --add-architecture "$architecture"
      done
      ;;
    windows) packages_without_recommends+=("${windows_packages[@]}") ;;
  esac
done
packages+=(${extra_packages[@]+"${extra_packages[@]}"})

# Installed, or installed with only its triggers still to run (as while another apt-get runs).
installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null |
    grep -Eq '^install ok (installed|triggers-pending|triggers-awaited)$'
}
known() {
  apt-cache show "$1" >/dev/null 2>&1
}
lists_read=no
read_lists() {
  [ "$lists_read" = yes ] && return
  $sudo apt-get -qq update
  lists_read=yes
}
# The major version of the compiler that the release's clang package stands for: clang depends on
# clang-N. Installed, dpkg knows it; otherwise the package lists do.
clang_major() {
  { dpkg-query -W -f='${Depends}\n' clang 2>/dev/null || true
    apt-cache depends clang 2>/dev/null || true; } |
    { grep -o '\bclang-[0-9]\+' || true; } | head -n 1 | cut -d- -f2
}

missing=()
for package in ${packages[@]+"${packages[@]}"}; do
  installed "$package" || missing+=("$package")
done
missing_without_recommends=()
for package in ${packages_without_recommends[@]+"${packages_without_recommends[@]}"}; do
  installed "$package" || missing_without_recommends+=("$package")
done
[ $((${#missing[@]} + ${#missing_without_recommends[@]})) -eq 0 ] || read_lists

if [ "$clang" = yes ]; then
  major=$(clang_major)
  if [ -z "$major" ]; then
    read_lists
    major=$(clang_major)
  fi
  [ -n "$major" ] || { echo "install-packages.sh: this release has no clang package" >&2; exit 1; }
  # Newer releases keep libFuzzer and the sanitizer runtimes in libclang-rt-N-dev; older ones ship
  # them with clang-N itself, and have no such package.
  runtime=libclang-rt-$major-dev
  if ! installed "$runtime"; then
    read_lists
    if known "$runtime"; then missing+=("$runtime"); fi
  fi
fi

# apt_install RECOMMENDS PACKAGE...: installs the PACKAGEs, and what they recommend when
# RECOMMENDS is "with-recommends".
apt_install() {
  local options=()
  [ "$1" = with-recommends ] || options=(--no-install-recommends)
  shift
  [ $# -gt 0 ] || return 0
  echo "Installing: $*" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    ${options[@]+"${options[@]}"} "$@" >/dev/null
}
apt_install with-recommends ${missing[@]+"${missing[@]}"}
apt_install without-recommends ${missing_without_recommends[@]+"${missing_without_recommends[@]}"}
