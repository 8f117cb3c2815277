#!/usr/bin/env bash
# Builds korvanix and runs it on a copy of the demo board in a scratch directory, then lists the
# chart files it made, after showing the main chart with korvaview. The repository itself is
# left untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
# The programs alone, in a folder of their own: the demo needs none of the test suite's packages,
# and a build folder set up for the tests stays as it is.
build=$root/build-demo
"$root/scripts/build.sh" "$build" -DKORVANIX_BUILD_TESTS=OFF

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-demo.XXXXXX")
cp -r "$root/examples/demo-board/." "$scratch/"
cd "$scratch/board"
vantrel="$scratch/host" "$build/generator/korvanix" </dev/null

# The demo pre-file starts by clearing the screen, as bulletins do, so the chart comes first and
# the list of chart files after it.
"$build/viewer/korvaview" KORVANIX.000
echo
echo "Above: the main chart as a caller sees it (korvaview KORVANIX.000)."
echo "Chart files made in $scratch/board:"
ls -l KORVANIX.[0-9]*
