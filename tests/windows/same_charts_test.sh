#!/bin/sh
# Runs the Windows korvanix.exe (through wine) and the Linux korvanix on copies of the same boards
# and compares everything they make byte for byte: the chart files, the work file, standard
# output, standard error and the exit code. The boards: the demo board, and the demo board with
# node logs (one log of its own, the host's log again under a drive letter and another spelling,
# a log that does not exist), which needs the logs' identities and the drive mapping. Each side
# runs three times: the second run leaves every chart file as it is (inode and time stamp), and
# after one chart is given other bytes of the same size, the third replaces exactly that one.
#
#   same_charts_test.sh LINUX_KORVANIX SOURCE_DIR [EMULATOR...] KORVANIX_EXE
set -u
linux_korvanix=$1
source_dir=$2
shift 2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-same-charts.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# make_board DIR: the demo board in DIR/board and DIR/host.
make_board() {
  mkdir -p "$1"
  cp -r "$source_dir/examples/demo-board/." "$1/"
}

# add_node_logs DIR: the node logs, and KORVANIX.CFG naming them.
add_node_logs() {
  mkdir -p "$1/nodes"
  printf '%s\r\n' \
    "U 96-02-05 09:00 #2 Node Two up NODE2A.ZIP conf:3 1000b 14400bps" \
    "U 96-02-28 23:59 #2 Node Two up NODE2B.ZIP conf:12 2000b 14400bps" \
    "U 99-12-31 23:59 #2 Node Two up Y2K.ZIP conf:7 3000b 28800bps" \
    "U 00-01-01 00:00 #2 Node Two up NEWYEAR.ZIP conf:7 4000b 28800bps" \
    >"$1/nodes/UDLOG1.TXT"
  sed 's/^END_LOG /LOG_FiLE =N:\\UDLOG1.TXT\r\nLOG_FiLE =C:\\HOST\\udlog0.txt\r\nLOG_FiLE =N:\\UDLOG9.TXT\r\nEND_LOG /' \
    "$1/board/KORVANIX.CFG" >"$1/board/KORVANIX.NEW"
  mv "$1/board/KORVANIX.NEW" "$1/board/KORVANIX.CFG"
}

# run DIR COMMAND...: runs korvanix in DIR/board as cron would, keeping what it said.
run() {
  dir=$1
  shift
  (cd "$dir/board" &&
    env vantrel="$dir/host" KORVANIX_DRIVE_C="$dir" KORVANIX_DRIVE_N="$dir/nodes" \
      KORVANIX_BOARD_NAME="Demo Board" "$@" </dev/null >"$dir/stdout" 2>"$dir/stderr")
  echo $? >"$dir/exit-code"
}

# chart_states DIR: each chart file's name, inode and time stamp, one a line.
chart_states() {
  (cd "$1/board" && for chart in KORVANIX.[0-9]*; do stat -c '%n %i %y' "$chart"; done)
}

# runs_again DIR COMMAND...: the runs after the first, each followed by the names of the chart
# files it changed, in DIR/left-alone and DIR/replaced.
runs_again() {
  dir=$1
  (cd "$dir/board" && touch -d '1 hour ago' KORVANIX.[0-9]*)
  chart_states "$dir" >"$dir/states"
  run "$@"
  chart_states "$dir" | diff "$dir/states" - | sed -n 's/^> \([^ ]*\) .*/\1/p' >"$dir/left-alone"
  # Another byte at the same place, the size and the time stamp kept.
  other=x
  [ "$(dd if="$dir/board/KORVANIX.000" bs=1 skip=100 count=1 2>/dev/null)" = x ] && other=y
  printf '%s' "$other" | dd of="$dir/board/KORVANIX.000" bs=1 seek=100 conv=notrunc 2>/dev/null
  (cd "$dir/board" && touch -d '1 hour ago' KORVANIX.000)
  chart_states "$dir" >"$dir/states"
  run "$@"
  chart_states "$dir" | diff "$dir/states" - | sed -n 's/^> \([^ ]*\) .*/\1/p' >"$dir/replaced"
}

# compare NAME: the same board made by both programs.
compare() {
  linux=$scratch/$1-linux
  windows=$scratch/$1-windows
  [ ! -s "$windows/left-alone" ] && [ ! -s "$linux/left-alone" ] || {
    echo "FAIL $1: a second run changed $(cat "$linux/left-alone" "$windows/left-alone" | tr '\n' ' ')"
    failures=$((failures + 1))
  }
  for side in "$linux" "$windows"; do
    [ "$(cat "$side/replaced")" = KORVANIX.000 ] || {
      echo "FAIL $1: a changed KORVANIX.000 made $side replace: $(tr '\n' ' ' <"$side/replaced")"
      failures=$((failures + 1))
    }
  done
  for made in exit-code stdout stderr host/KORVANIX.TMP; do
    cmp "$linux/$made" "$windows/$made" || {
      echo "FAIL $1: $made differs"
      failures=$((failures + 1))
    }
  done
  charts=$(cd "$linux/board" && ls KORVANIX.[0-9]*)
  [ -n "$charts" ] || {
    echo "FAIL $1: the Linux build made no chart"
    failures=$((failures + 1))
  }
  [ "$(cd "$windows/board" && ls)" = "$(cd "$linux/board" && ls)" ] || {
    echo "FAIL $1: the boards hold different files"
    failures=$((failures + 1))
  }
  for chart in $charts; do
    cmp "$linux/board/$chart" "$windows/board/$chart" || {
      echo "FAIL $1: $chart differs"
      failures=$((failures + 1))
    }
  done
  echo "$1: $(echo "$charts" | wc -l) chart files compared"
}

for board in demo node-logs; do
  for side in linux windows; do
    make_board "$scratch/$board-$side"
    [ "$board" = node-logs ] && add_node_logs "$scratch/$board-$side"
  done
  run "$scratch/$board-linux" "$linux_korvanix"
  runs_again "$scratch/$board-linux" "$linux_korvanix"
  run "$scratch/$board-windows" "$@"
  runs_again "$scratch/$board-windows" "$@"
  compare "$board"
done
grep -q NODE2B "$scratch/node-logs-windows/board/KORVANIX.012" || {
  echo "FAIL node-logs: the node log's upload is not on the chart"
  failures=$((failures + 1))
}
exit $((failures > 0))
