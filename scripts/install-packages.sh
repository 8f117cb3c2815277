#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing. Safe to run
# again: it does nothing once everything is there. `install-packages.sh cross` installs the cross
# set instead: what scripts/run-cross-tests.sh needs, after adding the foreign architectures.
set -euo pipefail

packages=(cmake make g++ clang libclang-rt-14-dev libgtest-dev libncurses-dev tmux groff-base man-db chromium)

# The cross set: Debian's cross compilers, the target's libraries from its multiarch packages
# (the run-time ones too, which qemu-user loads from /lib and /usr/lib/TRIPLET), and qemu-user.
cross_architectures=(arm64 armhf)
cross_packages=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user-static)
for architecture in "${cross_architectures[@]}"; do
  cross_packages+=("libc6:$architecture" "libstdc++6:$architecture" "libgtest-dev:$architecture"
    "libncurses-dev:$architecture")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ "${1:-}" = cross ]; then
  shift
  packages=("${cross_packages[@]}")
  for architecture in "${cross_architectures[@]}"; do
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      $sudo dpkg --add-architecture "$architecture"
  done
fi
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
