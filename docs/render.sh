#!/usr/bin/env bash
# Regenerates the pictures in docs/ from the current programs, so they never drift from them:
#   demo-chart.png           the demo board's main chart as a caller's 80x25 screen shows it,
#                            drawn from the real KORVANIX.000 by ansilove
#   demo-page.png            the web page of that chart (korvaview --html), as headless Chromium
#                            shows it, blink held still (reduced motion)
#   korvacfg-main-screen.txt korvacfg's main screen for the demo board, captured from a real run
#                            in an 80x25 tmux on a private socket
# Installs the Debian packages it needs (the build's, ansilove, chromium, tmux) when one is
# missing, and builds into the folder given, or else the programs alone into build-demo, as the
# demo does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs=$root/docs
if [ $# -gt 0 ]; then
  # Absolute, since the programs run in the scratch board.
  build_dir=$(realpath -m "$1") build_options=()
else
  build_dir=$root/build-demo build_options=(-DKORVANIX_BUILD_TESTS=OFF)
fi
"$root/scripts/install-packages.sh" ansilove chromium tmux
"$root/scripts/build.sh" "$build_dir" "${build_options[@]}"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-render.XXXXXX")
socket=$scratch/tmux.socket
cleanup() {
  [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

cp -r "$root/examples/demo-board/." "$scratch/"
(cd "$scratch/board" && vantrel="$scratch/host" "$build_dir/generator/korvanix" </dev/null >/dev/null)
ansilove -q -t ans -o "$docs/demo-chart.png" "$scratch/board/KORVANIX.000"
echo "Made $docs/demo-chart.png"

# The window is as large as 80 columns and 25 rows of the page's monospace font at 16 px with the
# page's padding of 1 em: 80 x 9.63 + 32 and 25 x 19 + 32 pixels.
"$build_dir/viewer/korvaview" --html "$scratch/board/KORVANIX.000" >"$scratch/demo-page.html"
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
HOME=$scratch timeout 60 chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$scratch/chromium" --force-prefers-reduced-motion --hide-scrollbars \
  --window-size=803,507 --screenshot="$docs/demo-page.png" "file://$scratch/demo-page.html" \
  2>"$scratch/chromium.log" || { cat "$scratch/chromium.log" >&2; exit 1; }
echo "Made $docs/demo-page.png"

korvacfg=$build_dir/manager/korvacfg
if [ ! -x "$korvacfg" ]; then
  echo "korvacfg is not built yet: $docs/korvacfg-main-screen.txt left as it is" >&2
  exit 1
fi

# The host directory is reached through drive C:, so the screen shows C:\HOST\UDLOG0.TXT and not
# the name of this run's scratch directory. The pane's shell writes korvacfg's exit status to a
# file, since tmux's own record of it (pane_dead_status) at times stays empty: a tmux built with
# libutempter, as Debian's is, can miss the program's end while it removes the pane's login
# record, and then never reaps it.
cat >"$scratch/tmux.conf" <<'CONF'
set -g status off
set -s escape-time 0
set -g remain-on-exit on
CONF
status_file=$scratch/korvacfg.status
LC_ALL=C.UTF-8 tmux -S "$socket" -f "$scratch/tmux.conf" new-session -d -x 80 -y 25 \
  "cd '$scratch/board' && KORVANIX_DRIVE_C='$scratch' vantrel='C:\\HOST' '$korvacfg'; echo \$? >'$status_file'"
prompt="YOUR WiSH iS MY COMMAND (C, L, P, S or X):"
for _ in $(seq 100); do
  tmux -S "$socket" capture-pane -p | grep -qF "$prompt" && break
  sleep 0.1
done
if ! tmux -S "$socket" capture-pane -p | grep -qF "$prompt"; then
  echo "korvacfg did not reach its main screen; the screen holds:" >&2
  tmux -S "$socket" capture-pane -p >&2
  exit 1
fi
tmux -S "$socket" capture-pane -p >"$scratch/korvacfg-main-screen.txt"
tmux -S "$socket" send-keys X
for _ in $(seq 50); do
  [ -s "$status_file" ] && break
  sleep 0.1
done
if [ ! -s "$status_file" ]; then
  echo "korvacfg did not end within 5 s of X; the screen holds:" >&2
  tmux -S "$socket" capture-pane -p >&2
  exit 1
fi
status=$(cat "$status_file")
[ "$status" = 0 ] || { echo "korvacfg did not end with exit code 0 on X ($status)" >&2; exit 1; }
cp "$scratch/korvacfg-main-screen.txt" "$docs/korvacfg-main-screen.txt"
echo "Made $docs/korvacfg-main-screen.txt"
