#!/bin/sh
# The web page's box lines, as headless Chromium draws them in the page's monospace font: on a
# page of 24 rows that each hold the double vertical lines of a frame and a run of blanks on
# blue, the lines of one row meet those of the next without a gap or an overlap, and so do the
# blue rows (tests/viewer/box_lines.py reads the pixel columns of the screenshot), at the
# browsers' default size on a screen of normal and of twice the density. Skipped (exit code 77)
# where fontconfig has no DejaVu Sans Mono, the font whose glyphs the page's line height is
# made for.
# Arguments: the built korvaview.
set -u
korvaview=$1
command -v chromium >/dev/null || { echo "missing chromium: run scripts/install-packages.sh --tests"; exit 1; }
command -v python3 >/dev/null || { echo "missing python3: run scripts/install-packages.sh --tests"; exit 1; }
if [ "$(fc-match -f '%{family}' 'DejaVu Sans Mono' 2>/dev/null)" != "DejaVu Sans Mono" ]; then
  echo "skipped: no DejaVu Sans Mono here"
  exit 77
fi
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvaview-box-lines
sandbox=""
[ "$(id -u)" -eq 0 ] && sandbox=--no-sandbox

for _ in $(seq 24); do printf '\272 \272\272 \033[44m    \033[0m\r\n'; done >"$scratch/LINES.ANS"
"$korvaview" --html "$scratch/LINES.ANS" >"$scratch/page.html" || fail "korvaview --html"
for density in 1 2; do
  HOME=$scratch timeout 60 chromium --headless $sandbox --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" --hide-scrollbars --force-device-scale-factor=$density \
    --window-size=300,600 --screenshot="$scratch/lines.png" "file://$scratch/page.html" \
    >/dev/null 2>"$scratch/chromium.log" ||
    { cat "$scratch/chromium.log"; fail "density $density: chromium made no screenshot"; continue; }
  python3 "$(dirname "$0")/box_lines.py" "$scratch/lines.png" >"$scratch/faults" ||
    { sed 's/^/  /' "$scratch/faults"; fail "density $density: the box lines of the rows do not meet"; }
done
exit $((failures > 0))
