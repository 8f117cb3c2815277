#!/usr/bin/env bash
# Builds korvanix and runs it on a copy of the demo board in a scratch directory, then lists the
# chart files it made. The repository itself is left untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" "$root/build"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-demo.XXXXXX")
cp -r "$root/examples/demo-board/." "$scratch/"
cd "$scratch/board"
vantrel="$scratch/host" "$root/build/generator/korvanix" </dev/null
echo
echo "Chart files made in $scratch/board:"
ls -l KORVANIX.[0-9]*
