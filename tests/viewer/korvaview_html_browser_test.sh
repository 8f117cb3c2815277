#!/bin/sh
# The web page of each file, read back from headless Chromium, a renderer that we did not write:
# the character, colour, background and blink that the browser computed for every cell of the
# <pre> must be those of korvaview's own rows (tests/viewer/screen_cells.py compare-page), also
# in iCE colours; the page is light grey on black in a monospace font; and for a reader who asks
# for reduced motion nothing blinks.
# Arguments: the built korvaview, then the files.
set -u
korvaview=$1
shift
command -v chromium >/dev/null || { echo "missing chromium: run scripts/install-packages.sh --tests"; exit 1; }
command -v python3 >/dev/null || { echo "missing python3: run scripts/install-packages.sh --tests"; exit 1; }
cells=$(dirname "$0")/screen_cells.py
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvaview-html
sandbox=""
[ "$(id -u)" -eq 0 ] && sandbox=--no-sandbox

# The DOM of a page after Chromium has loaded it, bounded in time, with a profile of its own;
# further options go to Chromium.
browse() {
  page=$1
  shift
  HOME=$scratch timeout 60 chromium --headless $sandbox --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" "$@" --dump-dom "file://$page" 2>"$scratch/chromium.log"
}

# The page with a script added that puts in its body what the browser computed, with every
# animation held at its start: the cells of each row of the <pre> as JSON, then the <pre>'s own
# colours and font, then the body's background.
with_readback() {
  sed '/^<\/body>$/,$d' "$1"
  cat <<'SCRIPT'
<script>
for (const animation of document.getAnimations()) {
  animation.pause();
  animation.currentTime = 0;
}
const pre = document.querySelector("pre");
const rows = [[]];
for (const node of pre.childNodes) {
  const style = getComputedStyle(node.nodeType === Node.TEXT_NODE ? pre : node);
  for (const character of node.textContent) {
    if (character === "\n") {
      rows.push([]);
    } else {
      rows[rows.length - 1].push([character, style.color, style.backgroundColor, style.animationName]);
    }
  }
}
const own = getComputedStyle(pre);
document.body.textContent = "\n" + JSON.stringify(rows) + "\npre|" + own.color + "|" +
    own.backgroundColor + "|" + own.fontFamily + "\nbody|" + getComputedStyle(document.body).backgroundColor + "\n";
</script>
</body>
</html>
SCRIPT
}

blinking=0
for file in "$@"; do
  name=$(basename "$file")
  for colours in "" --ice; do
    label="$name${colours:+ $colours}"
    # shellcheck disable=SC2086  # no option, or one
    "$korvaview" --html $colours "$file" >"$scratch/page.html" || fail "$label: korvaview --html"
    # shellcheck disable=SC2086
    "$korvaview" $colours "$file" >"$scratch/rows.txt" || fail "$label: korvaview"
    with_readback "$scratch/page.html" >"$scratch/readback.html"
    browse "$scratch/readback.html" >"$scratch/dom.html" ||
      { cat "$scratch/chromium.log"; fail "$label: chromium could not load the page"; continue; }
    python3 "$cells" compare-page "$scratch/rows.txt" "$scratch/dom.html" >"$scratch/diff" ||
      { sed 's/^/  /' "$scratch/diff"; fail "$label: the browser's cells are not korvaview's"; }
    grep -q '^pre|rgb(170, 170, 170)|rgb(0, 0, 0)|.*monospace$' "$scratch/dom.html" ||
      fail "$name: the page is not light grey on black in a monospace font"
    grep -qx 'body|rgb(0, 0, 0)' "$scratch/dom.html" || fail "$name: the page's body is not black"
  done
  grep -q '"blink"' "$scratch/dom.html" && fail "$name: something blinks in iCE colours"
  "$korvaview" --html "$file" >"$scratch/page.html"
  with_readback "$scratch/page.html" >"$scratch/readback.html"
  browse "$scratch/readback.html" >"$scratch/dom.html"
  grep -q '"blink"' "$scratch/dom.html" && blinking=$((blinking + 1))
  browse "$scratch/readback.html" --force-prefers-reduced-motion >"$scratch/dom.html"
  grep -q '"blink"' "$scratch/dom.html" && fail "$name: it blinks for a reader who asks for reduced motion"
done
[ "$blinking" -gt 0 ] || fail "no file blinks in the browser"
exit $((failures > 0))
