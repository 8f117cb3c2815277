#!/usr/bin/env bash
# Builds korvanix and runs it on a copy of the demo board in a scratch directory, then lists the
# chart files it made, after showing the main chart with korvaview. The repository itself is
# left untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
"$root/scripts/build.sh" "$root/build"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-demo.XXXXXX")
cp -r "$root/examples/demo-board/." "$scratch/"
cd "$scratch/board"
vantrel="$scratch/host" "$root/build/generator/korvanix" </dev/null

# The demo pre-file starts by clearing the screen, as bulletins do, so the chart comes first and
# the list of chart files after it.
"$root/build/viewer/korvaview" KORVANIX.000
echo
echo "Above: the main chart as a caller sees it (korvaview KORVANIX.000)."
echo "Chart files made in $scratch/board:"
ls -l KORVANIX.[0-9]*
