#!/bin/sh
# The web page of the demo board's main chart, read back from headless Chromium: the text a
# browser shows in the <pre> is the text the terminal preview shows (its colour sequences taken
# out), and the browser gives a few cells the colours of the PC screen on a black page.
# Arguments: the built korvaview, the demo chart.
set -u
korvaview=$1 chart=$2
command -v chromium >/dev/null || { echo "missing chromium: run scripts/install-packages.sh"; exit 1; }
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvaview-html

# The DOM of a page after Chromium has loaded it, bounded in time, with a profile of its own.
browse() {
  HOME=$scratch timeout 60 chromium --headless --no-sandbox --disable-gpu --no-first-run \
    --user-data-dir="$scratch/profile" --dump-dom "file://$1" 2>"$scratch/chromium.log"
}

"$korvaview" --html "$chart" >"$scratch/page.html" || { echo "FAIL korvaview --html"; exit 1; }
"$korvaview" "$chart" >"$scratch/terminal.txt" || { echo "FAIL korvaview"; exit 1; }

browse "$scratch/page.html" >"$scratch/dom.html" ||
  { cat "$scratch/chromium.log"; echo "FAIL chromium could not load the page"; exit 1; }
# The <pre> as the browser holds it: tags out, the escaped characters back, and the line of
# "</pre>" itself gone.
sed -n '/<pre>/,/<\/pre>/p' "$scratch/dom.html" | sed '$d' |
  sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g' >"$scratch/browser.txt"
esc=$(printf '\033')
sed "s/$esc\[[0-?]*[ -\/]*[@-~]//g" "$scratch/terminal.txt" >"$scratch/terminal-text.txt"
diff "$scratch/terminal-text.txt" "$scratch/browser.txt" >"$scratch/text.diff" ||
  { cat "$scratch/text.diff"; fail "the browser's text differs from the terminal preview's"; }
grep -q '╔══' "$scratch/browser.txt" || fail "the browser's text has no frame"

# The same page with a script added that lists what the browser computed: the first characters
# of every span, its colour and its background, then the page's own colours and font.
{
  sed '/^<\/body>$/,$d' "$scratch/page.html"
  cat <<'SCRIPT'
<script>
const rows = [];
for (const span of document.querySelectorAll("pre span")) {
  const style = getComputedStyle(span);
  rows.push(span.textContent.trim().slice(0, 8) + "|" + style.color + "|" + style.backgroundColor);
}
const pre = getComputedStyle(document.querySelector("pre"));
rows.push("pre|" + pre.color + "|" + pre.backgroundColor + "|" + pre.fontFamily);
rows.push("body|" + getComputedStyle(document.body).backgroundColor);
document.body.textContent = "\n" + rows.join("\n") + "\n";
</script>
</body>
</html>
SCRIPT
} >"$scratch/colours.html"
browse "$scratch/colours.html" >"$scratch/colours-dom.html" || fail "chromium could not load the page"
for cell in \
  'Welcome |rgb(255, 255, 85)|rgb(0, 0, 170)' \
  '╔═══════|rgb(170, 85, 0)|rgba(0, 0, 0, 0)' \
  '19-03-96|rgb(0, 170, 0)|rgba(0, 0, 0, 0)' \
  '06:11|rgb(85, 255, 85)|rgba(0, 0, 0, 0)' \
  'Juno Pik|rgb(85, 255, 255)|rgba(0, 0, 0, 0)' \
  'Games|rgb(85, 85, 255)|rgba(0, 0, 0, 0)' \
  'body|rgb(0, 0, 0)'; do
  grep -qxF "$cell" "$scratch/colours-dom.html" || fail "no cell $cell"
done
grep -q '^pre|rgb(170, 170, 170)|rgb(0, 0, 0)|.*monospace$' "$scratch/colours-dom.html" ||
  fail "the chart is not light grey on black in a monospace font"

exit $((failures > 0))
