#!/bin/sh
# korvaview's screen against tmux, an ANSI terminal that we did not write: each file's bytes, as
# UTF-8 (tests/viewer/screen_cells.py tmux-input, which lists where tmux and a DOS caller's
# terminal differ), go into an 80x25 pane with a long history, and tmux's cells with their
# colours (capture-pane -p -e) must be korvaview's, cell for cell: glyph, foreground,
# background, bright and blink. The rows drawn (history and screen) are checked against
# `korvaview FILE`, the screen alone against `korvaview --screen FILE`.
# Arguments: the built korvaview, then the files.
set -u
korvaview=$1
shift
command -v tmux >/dev/null || { echo "missing tmux: run scripts/install-packages.sh --tests"; exit 1; }
command -v python3 >/dev/null || { echo "missing python3: run scripts/install-packages.sh --tests"; exit 1; }
cells=$(dirname "$0")/screen_cells.py
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvaview-tmux
socket=$scratch/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
cat >"$scratch/tmux.conf" <<'CONF'
set -g status off
set -g history-limit 10000
CONF
export LC_ALL=C.UTF-8

# The pane's tty passes the bytes on as they are (no CR added to LF), and the pane's title,
# which tmux sets in turn with the bytes before it, says when tmux has read them all.
for file in "$@"; do
  name=$(basename "$file")
  python3 "$cells" tmux-input "$file" >"$scratch/input" || { fail "$name: no input for tmux"; continue; }
  tmux -S "$socket" -f "$scratch/tmux.conf" new-session -d -s view -x 80 -y 25 \
    "stty -opost -echo; cat '$scratch/input'; printf '\\033]2;shown\\033\\\\'; exec sleep 600"
  for _ in $(seq 100); do
    [ "$(tmux -S "$socket" display-message -p -t view '#{pane_title}')" = shown ] && break
    sleep 0.1
  done
  tmux -S "$socket" capture-pane -p -e -t view -S - -E - >"$scratch/drawn.tmux"
  tmux -S "$socket" capture-pane -p -e -t view >"$scratch/screen.tmux"
  tmux -S "$socket" kill-session -t view
  "$korvaview" "$file" >"$scratch/drawn.korvaview" || fail "$name: korvaview"
  "$korvaview" --screen "$file" >"$scratch/screen.korvaview" || fail "$name: korvaview --screen"
  for rows in drawn screen; do
    python3 "$cells" compare-tmux "$scratch/$rows.korvaview" "$scratch/$rows.tmux" >"$scratch/diff" ||
      { sed 's/^/  /' "$scratch/diff"; fail "$name: the $rows rows are not tmux's"; }
  done
done
exit $((failures > 0))
