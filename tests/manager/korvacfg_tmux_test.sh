#!/bin/sh
# Runs the built korvacfg in a real terminal: an 80x25 tmux on a private socket with escape-time
# 0, started and stopped here. Checks a main screen as the terminal shows it, an edit typed as
# keys and the file it saved, typed glyphs of control bytes and the file that the built korvanix
# (the second argument) then reads, X, the too-small terminal and the one that cannot move the
# cursor, the run-time error report after the terminal is restored, and that Ctrl-C, SIGTERM and
# SIGHUP hand the terminal back in the state it had.
#
#   korvacfg_tmux_test.sh KORVACFG KORVANIX
set -u
korvacfg=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
korvanix=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
. "$(dirname "$0")/../support/script_checks.sh"
. "$(dirname "$0")/../support/tmux.sh"
use_tmux korvacfg-tmux 10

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
  start_session "$session" "$rows" "cd '$scratch/$session/board' && \
KORVANIX_DRIVE_C='$scratch/$session' vantrel='C:\\HOST' $* sh ../run.sh"
}
# expect_saved SESSION TEXT: fails with TEXT and the difference unless the session's KORVANIX.CFG
# holds the bytes of $scratch/expected.cfg.
expect_saved() {
  cmp -s "$scratch/expected.cfg" "$scratch/$1/board/KORVANIX.CFG" || {
    fail "$2"
    diff "$scratch/expected.cfg" "$scratch/$1/board/KORVANIX.CFG" | od -c | head -20
  }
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
expect_saved edit "saved KORVANIX.CFG differs:"
keys edit x
[ "$(exit_status edit)" = 0 ] || fail "X did not end korvacfg with exit status 0"
# The saves' lock file stays, empty; nothing else is left.
[ "$(ls "$scratch/edit/board" | tr '\n' ' ')" = "KORVANIX.CFG KORVANIX.LCK " ] &&
  ! [ -s "$scratch/edit/board/KORVANIX.LCK" ] ||
  fail "files left behind: $(ls "$scratch/edit/board")"

# Typed glyphs whose bytes a terminal or the file reader acts on are saved as "?", those of the
# other control-range bytes as their bytes. The file keeps every conference, pre-file and upload
# log, for korvacfg started again and for korvanix, whose charts show them all.
prepare glyphs
printf '%s\r\n' "U 96-03-01 10:00 #1 Juno Pike up TYRIAN.ZIP conf:5 1b" \
  "U 96-03-01 10:30 #1 Juno Pike up CLEAR.ZIP conf:3 1b" >"$scratch/glyphs/host/UDLOG0.TXT"
printf '%s\r\n' "U 96-03-02 11:00 #2 Ann Vries up ICE9603.ZIP conf:12 1b" \
  "U 96-03-02 11:30 #2 Ann Vries up FUN.ZIP conf:2 1b" >"$scratch/glyphs/host/UDLOG1.TXT"
printf 'HEAD\r\n' >"$scratch/glyphs/board/HEAD.ANS"
printf '%s\r\n' "MAKE_LOG =3" "BEG_CON  =" "CON_NUM  =5" "CON_NAM  =Games" "CON_NUM  =12" \
  "CON_NAM  =ANSI Art" "END_CON  =" "BEG_PRE  =" "PRE_FiLE =HEAD.ANS" "END_PRE  =" "BEG_LOG  =" \
  'LOG_FiLE =C:\HOST\UDLOG0.TXT' 'LOG_FiLE =C:\HOST\UDLOG1.TXT' "END_LOG  =" \
  >"$scratch/glyphs/board/KORVANIX.CFG"
start glyphs 25
# describe NUMBER TEXT: the conference editor from the main screen, back to it after Y.
describe() {
  wait_for glyphs "$prompt" || return 1
  keys glyphs c
  wait_for glyphs "Which Conference do you wish to set up ? (1-200)" || return 1
  keys glyphs "$1" Enter
  wait_for glyphs "old Desc. was :" || return 1
  keys glyphs -l "$2"
  keys glyphs Enter
  wait_for glyphs "Are all Datas correct (Y/N)" || return 1
  keys glyphs y
}
describe 2 "Games → Fun" &&
  describe 3 "A←[2J" &&
  describe 9 "☺►◄▲▼♥§◙♪•⌂" &&
  wait_for glyphs "$prompt" && {
  keys glyphs p
  wait_for glyphs "Which PRE-File do you wish to set up ? (1-9)"
  keys glyphs 2
  wait_for glyphs "old Name was :"
  keys glyphs -l "X.ANS◙END_PRE  =x◙BEG_LOG  =x◙LOG_FiLE =/ETC/PASSWD"
  keys glyphs Enter
  wait_for glyphs "Are all Datas correct (Y/N)"
  keys glyphs y
}
wait_for glyphs "Num:   9   Name: ☺►◄▲▼♥§????" && {
  {
    printf '%s\n' "!KORVANIX CONFiGURATiON-MANAGER-PROGRAMM BY QUiNTOR V. OF ZaNtO/Fendro!" "" \
      "CURRENT CONFiG: KORVANIX.CFG              Li(S)T-FiLES 2 GENERATE : ALL" "" \
      "THE UD(L)OG?.TXT FiLES ARE NAMED LiKE THiS :" \
      ' 1) C:\HOST\UDLOG0.TXT       2) C:\HOST\UDLOG1.TXT' "" \
      "THE FOLLOWiNG (P)RE-FiLES ARE GOiNG 2 B LiNKED iN FRONT OF THE CHART :" \
      " 1) HEAD.ANS   2) X.ANS?END_PRE  =X?BEG_LOG  =X?LOG_FILE =/ETC/PASSWD" "" "" \
      "HERE ARE THE (C)ONFERENCES U ALLREADY ENTERED :" \
      "Num:   2   Name: Games ? Fun            Num:   3   Name: A?[2J" \
      "Num:   5   Name: Games                  Num:   9   Name: ☺►◄▲▼♥§????" \
      "Num:  12   Name: ANSI Art"
    printf '\n\n\n\n\n\n\n'  # rows 16-22
    printf '%s\n' "$prompt" "" ""
  } >"$scratch/expected"
  screen_of glyphs >"$scratch/shown"
  diff "$scratch/expected" "$scratch/shown" >"$scratch/diff" || {
    fail "main screen after the typed glyphs differs:"
    cat "$scratch/diff"
  }
}
keys glyphs x
[ "$(exit_status glyphs)" = 0 ] || fail "X did not end korvacfg with exit status 0"
printf '%s\r\n' ";This is the Config File for Quintor V.\`s Korvanix" "" "MAKE_LOG =3" "" \
  "BEG_CON  =Beginning of the CONFS-Setup" "CON_NUM  =2" "CON_NAM  =Games ? Fun  " \
  "CON_NUM  =3" "CON_NAM  =A?[2J        " "CON_NUM  =5" "CON_NAM  =Games        " \
  "CON_NUM  =9" "CON_NAM  =$(printf '\001\020\021\036\037\003\025')????  " "CON_NUM  =12" \
  "CON_NAM  =ANSI Art     " "END_CON  =Ending of the CONFS-Setup" "" \
  "BEG_PRE  =Beginning of the PREFiLE-Setup" "PRE_FiLE =HEAD.ANS" \
  "PRE_FiLE =X.ANS?END_PRE  =X?BEG_LOG  =X?LOG_FILE =/ETC/PASSWD" \
  "END_PRE  =Ending of the PREFiLE-Setup" "" "BEG_LOG  =Beginning of the LOGFiLE-Setup" \
  'LOG_FiLE =C:\HOST\UDLOG0.TXT' 'LOG_FiLE =C:\HOST\UDLOG1.TXT' \
  "END_LOG  =Ending of the LOGFiLE-Setup" "" "Do NOT alter this File by HAND !!!!" \
  >"$scratch/expected.cfg"
expect_saved glyphs "KORVANIX.CFG saved after the typed glyphs differs:"
(cd "$scratch/glyphs/board" && KORVANIX_DRIVE_C="$scratch/glyphs" vantrel='C:\HOST' \
  "$korvanix" >../charts.out 2>../charts.err)
printf '%s\n' KORVANIX.000 KORVANIX.002 KORVANIX.003 KORVANIX.005 KORVANIX.009 KORVANIX.012 |
  cmp -s - "$scratch/glyphs/charts.out" ||
  fail "korvanix made other charts: $(cat "$scratch/glyphs/charts.out")"
echo "File not found - X.ANS?END_PRE  =X?BEG_LOG  =X?LOG_FILE =/ETC/PASSWD" |
  cmp -s - "$scratch/glyphs/charts.err" ||
  fail "korvanix did not report the second pre-file as missing, and only that: $(cat "$scratch/glyphs/charts.err")"
for chart in 000 002 003 005 009 012; do
  [ "$(head -c 5 "$scratch/glyphs/board/KORVANIX.$chart" 2>/dev/null)" = "HEAD$(printf '\r')" ] ||
    fail "KORVANIX.$chart does not start with the pre-file"
done
grep -aq 'TYRIAN\.ZIP' "$scratch/glyphs/board/KORVANIX.005" ||
  fail "KORVANIX.005 lacks the upload of the first log"
grep -aq 'ICE9603\.ZIP' "$scratch/glyphs/board/KORVANIX.012" ||
  fail "KORVANIX.012 lacks the upload of the second log"
LC_ALL=C grep -aq 'FUN\.ZIP.*Games ? Fun' "$scratch/glyphs/board/KORVANIX.002" ||
  fail "KORVANIX.002 does not name conference 2"
LC_ALL=C grep -aq 'CLEAR\.ZIP.*A?\[2J' "$scratch/glyphs/board/KORVANIX.003" ||
  fail "KORVANIX.003 does not name conference 3"
LC_ALL=C grep -aq "$(printf '\033')\[2J" "$scratch/glyphs/board/KORVANIX.003" &&
  fail "KORVANIX.003 clears the screen"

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

# Ctrl-C at the error report's prompt ends korvacfg by its signal, with the terminal's echo and
# lines given back.
prepare errorint
rm "$scratch/errorint/host/QORLIND.CF0"
start errorint 25
wait_for errorint "Hit any key to return to system" && {
  keys errorint C-c
  status=$(exit_status errorint)
  [ "$status" = 130 ] || fail "Ctrl-C at the error report: exit status $status, not 130"
  tries=0
  while [ $tries -lt 50 ] && ! [ -s "$scratch/errorint/modes.after" ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  cmp -s "$scratch/errorint/modes.before" "$scratch/errorint/modes.after" ||
    fail "Ctrl-C at the error report: terminal modes were not restored"
}

# Ctrl-C, SIGTERM and SIGHUP end korvacfg by their signal and leave the terminal as it was.
# (curses would hand the terminal back on the first two itself; only korvacfg's handler does on a
# hang-up.)
for signal in INT TERM HUP; do
  session=signal$signal
  prepare "$session"
  : >"$scratch/$session/board/KORVANIX.CFG"
  start "$session" 25
  wait_for "$session" "$prompt" || continue
  case $signal in
    INT) keys "$session" C-c; expected_status=130 ;;
    TERM) kill -TERM "$(cat "$scratch/$session/pid")"; expected_status=143 ;;
    HUP) kill -HUP "$(cat "$scratch/$session/pid")"; expected_status=129 ;;
  esac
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
