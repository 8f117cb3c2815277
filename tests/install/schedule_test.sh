#!/bin/sh
# The scheduling examples do what they promise: the cron line and the systemd service, with the
# board moved into a scratch directory and the built korvanix in place of the installed one, make
# the demo board's charts; the timer starts the service; systemd accepts the pair where
# systemd-analyze is present, without a word.
# Arguments: the built korvanix, the source dir.
set -u
korvanix=$1 source=$2
schedule=$source/examples/schedule
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-schedule.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}

# The examples' board: host directory /srv/bbs, bulletins (KORVANIX.CFG, charts) below it.
make_board() {
  rm -rf "$scratch/srv"
  mkdir -p "$scratch/srv/bbs/bulletins"
  cp -r "$source/examples/demo-board/host/." "$scratch/srv/bbs/"
  cp -r "$source/examples/demo-board/board/." "$scratch/srv/bbs/bulletins/"
}
moved() {
  sed -e "s#/usr/local/bin/korvanix#$korvanix#g" -e "s#/srv/bbs#$scratch/srv/bbs#g"
}

make_board
cron_line=$(grep -v '^#' "$schedule/korvanix.cron" | grep -v '^$')
[ "$(printf '%s\n' "$cron_line" | wc -l)" -eq 1 ] || fail "korvanix.cron holds not exactly one line"
printf '%s\n' "$cron_line" | grep -q '^\*/10 \* \* \* \* ' || fail "cron line does not run every ten minutes"
command=$(printf '%s\n' "$cron_line" | cut -d' ' -f6- | moved)
output=$(sh -c "$command" 2>&1) || fail "cron command failed: $output"
[ -z "$output" ] || fail "cron command writes: $output"
[ -s "$scratch/srv/bbs/bulletins/KORVANIX.000" ] || fail "cron command made no KORVANIX.000"

make_board
value() { sed -n "s/^$1=//p" "$schedule/korvanix.service" | moved; }
directory=$(value WorkingDirectory)
environment=$(value Environment)
program=$(value ExecStart)
(cd "$directory" && env "$environment" "$program" </dev/null >/dev/null) || fail "service command failed"
[ -s "$scratch/srv/bbs/bulletins/KORVANIX.000" ] || fail "service made no KORVANIX.000"
[ -s "$scratch/srv/bbs/KORVANIX.TMP" ] || fail "service made no work file in the host directory"
grep -qx 'ReadWritePaths=/srv/bbs' "$schedule/korvanix.service" ||
  fail "service cannot write the host directory"

grep -qx 'OnCalendar=\*:0/10' "$schedule/korvanix.timer" || fail "timer does not fire every ten minutes"
grep -qx 'WantedBy=timers.target' "$schedule/korvanix.timer" || fail "timer cannot be enabled"

if command -v systemd-analyze >/dev/null; then
  mkdir -p "$scratch/units" "$scratch/man/man1"
  cp "$source/docs/man/korvanix.1" "$scratch/man/man1/"
  moved <"$schedule/korvanix.service" >"$scratch/units/korvanix.service"
  cp "$schedule/korvanix.timer" "$scratch/units/korvanix.timer"
  report=$(cd "$scratch/units" && MANPATH="$scratch/man" \
    systemd-analyze verify korvanix.service korvanix.timer 2>&1)
  [ $? -eq 0 ] && [ -z "$report" ] || fail "systemd-analyze verify: $report"
fi

exit $((failures > 0))
