#!/bin/sh
# Runs the Windows korvacfg.exe under wine in a real terminal (an 80x25 tmux on a private
# socket), where wine gives it a console: the main screen as drawn through the console, an edit
# typed as keys (function and cursor keys ignored, a character that code page 437 lacks and the
# glyph of the end-of-file mark becoming "?") and the file it saved, X, the too-small console,
# the error report's key wait, and Ctrl-C ending it.
#
#   korvacfg_console_test.sh [EMULATOR...] KORVACFG_EXE
set -u
. "$(dirname "$0")/../support/script_checks.sh"
. "$(dirname "$0")/../support/tmux.sh"
# wine starts slowly: up to 30 seconds for a screen or an exit.
use_tmux korvacfg-console 30
# The command that runs korvacfg, each word quoted for the session's shell.
command=""
for word in "$@"; do command="$command '$word'"; done

# prepare SESSION: a board of its own, host directory C:\HOST.
prepare() {
  mkdir -p "$scratch/$1/host" "$scratch/$1/board"
  : >"$scratch/$1/host/QORLIND.CF0"
}
# start SESSION ROWS: korvacfg in the session's board.
start() {
  start_session "$1" "$2" \
    "cd '$scratch/$1/board' && KORVANIX_DRIVE_C='$scratch/$1' vantrel='C:\\HOST' $command; echo \$? >../status"
}
prompt="YOUR WiSH iS MY COMMAND (C, L, P, S or X):"

prepare edit
printf 'MAKE_LOG =1\r\nBEG_CON  =\r\nCON_NUM  =5\r\nCON_NAM  =Caf\202\r\nEND_CON  =\r\n' \
  >"$scratch/edit/board/KORVANIX.CFG"
start edit 25
wait_for edit "$prompt" && {
  screen_of edit | grep -qxF "Num:   5   Name: Café" || fail "main screen lacks 'Num:   5   Name: Café'"
  screen_of edit | grep -qxF ' 1) C:\HOST\UDLOG0.TXT' || fail "main screen lacks the default upload log"
}
keys edit F1 Up F11 F12 c
wait_for edit "Which Conference do you wish to set up ? (1-200)"
keys edit 12 Enter
wait_for edit "old Desc. was :Empty"
keys edit -l "Ärger€→x"
keys edit BSpace Enter
wait_for edit "Are all Datas correct (Y/N)"
keys edit y
wait_for edit "Num:  12   Name: Ärger??"
grep -aqx "CON_NAM  =$(printf '\216')rger??$(printf '\r')" "$scratch/edit/board/KORVANIX.CFG" ||
  fail "KORVANIX.CFG lacks the new description in code page 437"
keys edit x
[ "$(exit_status edit)" = 0 ] || fail "X did not end korvacfg with exit status 0"
# The saves' lock file stays, empty; nothing else is left.
[ "$(ls "$scratch/edit/board" | tr '\n' ' ')" = "KORVANIX.CFG KORVANIX.LCK " ] &&
  ! [ -s "$scratch/edit/board/KORVANIX.LCK" ] ||
  fail "files left behind: $(ls "$scratch/edit/board")"

prepare small
start small 24
[ "$(exit_status small)" = 1 ] || fail "too small a console did not end with exit status 1"
screen_of small -J -S - | grep -qF "korvacfg needs a console window of at least 80x25" ||
  fail "too small a console got no message"
[ -z "$(ls "$scratch/small/board")" ] || fail "too small a console left $(ls "$scratch/small/board")"

# A run-time error is reported once the console is restored, and waits for a key.
prepare error
rm "$scratch/error/host/QORLIND.CF0"
start error 25
wait_for error "Hit any key to return to system" && {
  screen_of error -J -S - | grep -qxF 'C:\HOST\QORLIND.CF0' || fail "the error report names no file"
  sleep 0.5
  [ -s "$scratch/error/status" ] && fail "the error report did not wait for a key"
  keys error q
  [ "$(exit_status error)" = 255 ] || fail "the error report did not end with exit status 255"
}

prepare interrupt
: >"$scratch/interrupt/board/KORVANIX.CFG"
start interrupt 25
wait_for interrupt "$prompt" && {
  keys interrupt C-c
  [ -n "$(exit_status interrupt)" ] || fail "Ctrl-C did not end korvacfg"
}

exit $((failures > 0))
