#!/bin/sh
# Runs the built korvacfg in a real terminal: an 80x25 tmux on a private socket with escape-time
# 0, started and stopped here. Checks a main screen as the terminal shows it, an edit typed as
# keys and the file it saved, X, the too-small terminal and the one that cannot move the cursor,
# the run-time error report after the terminal is restored, and that Ctrl-C and SIGTERM hand the
# terminal back in the state it had.
set -u
unset TMUX
korvacfg=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvacfg-tmux.XXXXXX")
socket=$scratch/tmux.socket
cleanup() {
  [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}

cat >"$scratch/tmux.conf" <<'CONF'
set -g status off
set -g default-terminal screen
set -s escape-time 0
set -g remain-on-exit on
CONF

# Each session has a folder of its own: host directory C:\HOST (drive C: is the folder) and the
# board directory in which korvacfg runs. A shell around korvacfg notes the terminal's modes
# before and after, korvacfg's process id and its exit status.
prepare() {
  mkdir -p "$scratch/$1/host" "$scratch/$1/board"
  : >"$scratch/$1/host/QORLIND.CF0"
  cat >"$scratch/$1/run.sh" <<RUN
trap 'echo trapped >../trapped' INT
stty -g >../modes.before
sh -c 'echo \$\$ >../pid; exec "\$0"' '$korvacfg'
echo \$? >../status
stty -g >../modes.after
RUN
}
# start SESSION ROWS [NAME=VALUE ...]: the assignments are korvacfg's environment on top of the
# terminal's.
start() {
  session=$1
  rows=$2
  shift 2
  LC_ALL=C.UTF-8 tmux -S "$socket" -f "$scratch/tmux.conf" new-session -d -s "$session" -x 80 \
    -y "$rows" "cd '$scratch/$session/board' && KORVANIX_DRIVE_C='$scratch/$session' \
vantrel='C:\\HOST' $* sh ../run.sh"
}
# What the session's terminal shows, and with -S - its history too, wrapped rows joined.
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
# wait_for SESSION TEXT: up to 10 seconds for TEXT to show.
wait_for() {
  tries=0
  while [ $tries -lt 100 ]; do
    screen_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$1 never showed '$2'; the screen holds:"
  screen_of "$1"
  return 1
}
# exit_status SESSION: korvacfg's exit status, once it has ended.
exit_status() {
  tries=0
  while [ $tries -lt 100 ] && ! [ -s "$scratch/$1/status" ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  cat "$scratch/$1/status" 2>/dev/null
}
prompt="YOUR WiSH iS MY COMMAND (C, L, P, S or X):"

# A main screen and an edit. The description 0x82 is drawn through the code page 437 table.
prepare edit
printf 'MAKE_LOG =1\r\nBEG_CON  =\r\nCON_NUM  =5\r\nCON_NAM  =Caf\202\r\nEND_CON  =\r\n' \
  >"$scratch/edit/board/KORVANIX.CFG"
start edit 25
wait_for edit "$prompt" && {
  {
    printf '%s\n' "!KORVANIX CONFiGURATiON-MANAGER-PROGRAMM BY QUiNTOR V. OF ZaNtO/Fendro!" "" \
      "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : MAiN" "" \
      "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :" ' 1) C:\HOST\UDLOG0.TXT' "" \
      'THERE ARE NO (P)RE-FiLES CONFiGURED ... DO iT NOW BY PRESSiNG `P`' "" \
      "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :" "Num:   5   Name: Café"
    printf '\n\n\n\n\n\n\n\n\n\n\n'  # rows 12-22
    printf '%s\n' "$prompt" "" ""
  } >"$scratch/expected"
  screen_of edit >"$scratch/shown"
  diff "$scratch/expected" "$scratch/shown" >"$scratch/diff" || {
    fail "main screen differs:"
    cat "$scratch/diff"
  }
}
keys edit F1 Up c
wait_for edit "Which Conference do you wish to set up ? (1-200)"
cursor=$(tmux -S "$socket" display-message -p -t edit '#{cursor_flag}:#{cursor_x}:#{cursor_y}')
[ "$cursor" = "1:1:2" ] || fail "cursor at the number prompt is $cursor, not shown at row 3 column 2"
keys edit 12 Enter
wait_for edit "old Desc. was :Empty"
keys edit -l "Ärger€x"
keys edit BSpace Enter
wait_for edit "Are all Datas correct (Y/N)"
screen_of edit | grep -qxF ":Ärger?" || fail "typed line is not shown as ':Ärger?'"
keys edit y
wait_for edit "Num:  12   Name: "
printf '%s\r\n' ";This is the Config File for Quintor V.\`s Korvanix" "" "MAKE_LOG =1" "" \
  "BEG_CON  =Beginning of the CONFS-Setup" "CON_NUM  =5" "CON_NAM  =Caf$(printf '\202')         " \
  "CON_NUM  =12" "CON_NAM  =$(printf '\216')rger?" "END_CON  =Ending of the CONFS-Setup" "" \
  "BEG_PRE  =Beginning of the PREFiLE-Setup" "END_PRE  =Ending of the PREFiLE-Setup" "" \
  "BEG_LOG  =Beginning of the LOGFiLE-Setup" 'LOG_FiLE =C:\HOST\UDLOG0.TXT' \
  "END_LOG  =Ending of the LOGFiLE-Setup" "" "Do NOT alter this File by HAND !!!!" \
  >"$scratch/expected.cfg"
cmp -s "$scratch/expected.cfg" "$scratch/edit/board/KORVANIX.CFG" || {
  fail "saved KORVANIX.CFG differs:"
  diff "$scratch/expected.cfg" "$scratch/edit/board/KORVANIX.CFG" | od -c | head -20
}
keys edit x
[ "$(exit_status edit)" = 0 ] || fail "X did not end korvacfg with exit status 0"
# The saves' lock file stays, empty; nothing else is left.
[ "$(ls "$scratch/edit/board" | tr '\n' ' ')" = "KORVANIX.CFG KORVANIX.LCK " ] &&
  ! [ -s "$scratch/edit/board/KORVANIX.LCK" ] ||
  fail "files left behind: $(ls "$scratch/edit/board")"

# A terminal of 24 rows: a message and exit status 1 before any file is touched.
prepare small
start small 24
[ "$(exit_status small)" = 1 ] || fail "too small a terminal did not end with exit status 1"
screen_of small -J -S - | grep -qxF "korvacfg needs a terminal of at least 80x25 (columns x rows); this one is 80x24" ||
  fail "too small a terminal got no message"
[ -z "$(ls "$scratch/small/board")" ] || fail "too small a terminal left $(ls "$scratch/small/board")"

# A terminal that cannot move the cursor: the same.
prepare dumb
: >"$scratch/dumb/board/KORVANIX.CFG"
start dumb 25 TERM=dumb
[ "$(exit_status dumb)" = 1 ] || fail "TERM=dumb did not end with exit status 1"
screen_of dumb -J -S - | grep -qF 'korvacfg cannot use the terminal type "dumb": it cannot move the cursor' ||
  fail "TERM=dumb got no message"
[ "$(ls "$scratch/dumb/board")" = KORVANIX.CFG ] && ! [ -s "$scratch/dumb/board/KORVANIX.CFG" ] ||
  fail "TERM=dumb changed the board: $(ls "$scratch/dumb/board")"

# A run-time error is reported on the restored terminal and waits for a key.
prepare error
rm "$scratch/error/host/QORLIND.CF0"
start error 25
wait_for error "Hit any key to return to system" && {
  screen_of error -J -S - | grep -v '^$' >"$scratch/shown"
  printf '%s\n' "File not found" 'C:\HOST\QORLIND.CF0' "Hit any key to return to system" \
    >"$scratch/expected"
  diff "$scratch/expected" "$scratch/shown" >/dev/null || {
    fail "error report differs:"
    cat "$scratch/shown"
  }
}
sleep 0.2
[ -s "$scratch/error/status" ] && fail "the error report did not wait for a key"
keys error q
[ "$(exit_status error)" = 255 ] || fail "the error report did not end with exit status 255"

# Ctrl-C and SIGTERM end korvacfg by their signal and leave the terminal as it was.
for signal in INT TERM; do
  session=signal$signal
  prepare "$session"
  : >"$scratch/$session/board/KORVANIX.CFG"
  start "$session" 25
  wait_for "$session" "$prompt" || continue
  if [ $signal = INT ]; then
    keys "$session" C-c
    expected_status=130
  else
    kill -TERM "$(cat "$scratch/$session/pid")"
    expected_status=143
  fi
  status=$(exit_status "$session")
  [ "$status" = $expected_status ] || fail "SIG$signal: exit status $status, not $expected_status"
  tries=0
  while [ $tries -lt 50 ] && ! [ -s "$scratch/$session/modes.after" ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  cmp -s "$scratch/$session/modes.before" "$scratch/$session/modes.after" ||
    fail "SIG$signal: terminal modes were not restored"
done

exit $((failures > 0))
