#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing. Safe to run
# again: it does nothing once everything is there.
set -euo pipefail

packages=(cmake make g++ clang libclang-rt-14-dev libgtest-dev libncurses-dev tmux groff-base man-db chromium "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
