# Sourced by the test scripts that drive a program in a real terminal, after script_checks.sh: a
# tmux server on a private socket in the scratch directory, stopped when the script ends, with no
# status line, escape-time 0 (an Esc reaches the program at once) and each pane kept after its
# program ends, so that its last screen can still be read.
#
#   use_tmux NAME SECONDS   makes the scratch directory $scratch (make_scratch NAME); wait_for
#                           and exit_status wait up to SECONDS
#   start_session SESSION ROWS COMMAND
#                           runs the shell command COMMAND in a new 80xROWS session, under
#                           LC_ALL=C.UTF-8
#   screen_of SESSION [OPTION...]
#                           what the terminal shows; capture-pane's OPTIONs, such as -J -S - for
#                           its history too with wrapped rows joined
#   keys SESSION KEY...     types the KEYs (send-keys)
#   wait_for SESSION TEXT   waits for TEXT to show; when it does not, fails with the screen
#   exit_status SESSION     waits for the file $scratch/SESSION/status and prints it
unset TMUX

use_tmux() {
  make_scratch "$1"
  tmux_tries=$(($2 * 10))
  socket=$scratch/tmux.socket
  trap '[ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$scratch"' EXIT
  cat >"$scratch/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal screen
set -s escape-time 0
set -g remain-on-exit on
CONF
}
start_session() {
  LC_ALL=C.UTF-8 tmux -S "$socket" -f "$scratch/tmux.conf" new-session -d -s "$1" -x 80 \
    -y "$2" "$3"
}
screen_of() {
  session=$1
  shift
  tmux -S "$socket" capture-pane -p -t "$session" "$@"
}
keys() {
  session=$1
  shift
  tmux -S "$socket" send-keys -t "$session" "$@"
}
wait_for() {
  tries=0
  while [ $tries -lt "$tmux_tries" ]; do
    screen_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$1 never showed '$2'; the screen holds:"
  screen_of "$1"
  return 1
}
exit_status() {
  tries=0
  while [ $tries -lt "$tmux_tries" ] && ! [ -s "$scratch/$1/status" ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  cat "$scratch/$1/status" 2>/dev/null
}
