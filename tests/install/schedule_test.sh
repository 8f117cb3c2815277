#!/bin/sh
# The scheduling examples as installed into a scratch prefix do what they promise. The cron line's
# command, run as cron runs it (sh, a bare environment) with the board moved into a scratch
# directory, makes the charts with the installed korvanix and writes nothing. The service's
# command, environment and directory do the same, and both directories it writes are writable
# under its sandbox. systemd accepts the installed service and timer without a word, reads the
# service as strictly read-only but for those directories, rates its exposure at 2.0 or less;
# the timer fires every ten minutes; the path unit starts the service when the host's UDLOG0.TXT
# that the service reads is written to; systemctl enables the timer and the path unit in a
# scratch root.
# Arguments: cmake, build dir, bin dir, man dir, data dir. KORVANIX_EMULATOR, when set, holds the
# shell-quoted command that runs the installed programs (a cross build's qemu-user); the cron
# line and the service then start korvanix through it.
set -u
cmake=$1 build=$2 bindir=$3 mandir=$4 datadir=$5
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvanix-schedule
command -v systemd-analyze >/dev/null || { echo "missing systemd-analyze: run scripts/install-packages.sh --tests"; exit 1; }

prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; echo "FAIL cmake --install"; exit 1; }
schedule=$prefix/$datadir/korvanix/schedule
korvanix=$prefix/$bindir/korvanix
launcher=""
if [ -n "${KORVANIX_EMULATOR:-}" ]; then
  launcher=$scratch/emulated
  printf '#!/bin/sh\nexec %s "$@"\n' "$KORVANIX_EMULATOR" >"$launcher"
  chmod +x "$launcher"
fi

# The examples' board: host directory /srv/bbs, bulletins (KORVANIX.CFG, charts) below it, drive
# C: at /srv/dos-c, which holds a second node's upload log, named C:\NODE1\UDLOG1.TXT in
# KORVANIX.CFG.
make_board() {
  rm -rf "$scratch/srv"
  mkdir -p "$scratch/srv/bbs/bulletins" "$scratch/srv/dos-c/NODE1"
  cp -r "$prefix/$datadir/korvanix/demo-board/host/." "$scratch/srv/bbs/"
  cp -r "$prefix/$datadir/korvanix/demo-board/board/." "$scratch/srv/bbs/bulletins/"
  printf 'U 99-12-31 23:59 #1 Node Walker up NODE1.ZIP conf:3 1b 9600bps\r\n' \
    >"$scratch/srv/dos-c/NODE1/UDLOG1.TXT"
  sed -i 's/^END_LOG /LOG_FiLE =C:\\NODE1\\UDLOG1.TXT\r\nEND_LOG /' "$scratch/srv/bbs/bulletins/KORVANIX.CFG"
}
moved() {
  sed -e "s#/srv/#$scratch/srv/#g"
}
made_charts() {
  [ -s "$scratch/srv/bbs/bulletins/KORVANIX.000" ] || { fail "$1 made no KORVANIX.000"; return; }
  grep -q 'NODE1\.ZIP' "$scratch/srv/bbs/bulletins/KORVANIX.000" ||
    fail "$1: the node log on drive C: is not in the chart"
  [ -s "$scratch/srv/bbs/KORVANIX.TMP" ] || fail "$1 made no work file in the host directory"
}

make_board
cron_line=$(grep -v '^#' "$schedule/korvanix.cron" | grep -v '^$')
[ "$(printf '%s\n' "$cron_line" | wc -l)" -eq 1 ] || fail "korvanix.cron holds not exactly one line"
printf '%s\n' "$cron_line" | grep -q '^\*/10 \* \* \* \* ' || fail "cron line does not run every ten minutes"
command=$(printf '%s\n' "$cron_line" | cut -d' ' -f6- | moved)
case $command in *" $korvanix "*) ;; *) fail "cron line does not run the installed $korvanix" ;; esac
[ -z "$launcher" ] || command=$(printf '%s\n' "$command" | sed "s# $korvanix # $launcher $korvanix #")
output=$(cd / && env -i PATH=/usr/bin:/bin sh -c "$command" 2>&1) || fail "cron command failed: $output"
[ -z "$output" ] || fail "cron command writes: $output"
made_charts "cron command"

make_board
value() { sed -n "s/^$1=//p" "$schedule/korvanix.service" | moved; }
directory=$(value WorkingDirectory)
program=$(value ExecStart)
[ "$program" = "$korvanix" ] || fail "service runs '$program', not the installed korvanix"
# Environment=NAME=VALUE or Environment="NAME=VALUE", one per line, as systemd takes them.
value Environment | sed 's/^"\(.*\)"$/\1/' >"$scratch/environment"
set --
while IFS= read -r setting; do set -- "$@" "$setting"; done <"$scratch/environment"
(cd "$directory" && env -i PATH=/usr/bin:/bin "$@" $launcher "$program" </dev/null >/dev/null) ||
  fail "service command failed"
made_charts "service"

# Everything korvanix writes (its working directory, the host directory) lies below a
# ReadWritePaths= entry: under ProtectSystem=strict the rest is read-only.
host=$(sed -n 's/^vantrel=//p' "$scratch/environment")
for written in "$directory" "$host"; do
  covered=no
  for writable in $(value ReadWritePaths); do
    case "$written/" in "$writable"/*) covered=yes ;; esac
  done
  [ "$covered" = yes ] || fail "service cannot write $written (ReadWritePaths)"
done
grep -qx 'StandardOutput=null' "$schedule/korvanix.service" || fail "service sends the chart names to the journal"

report=$(cd "$schedule" && MANPATH="$prefix/$mandir" systemd-analyze verify korvanix.service korvanix.timer korvanix.path 2>&1)
[ $? -eq 0 ] && [ -z "$report" ] || fail "systemd-analyze verify: $report"
rating=$(systemd-analyze security --offline=yes --threshold=20 "$schedule/korvanix.service" 2>&1)
[ $? -eq 0 ] || fail "systemd-analyze security: $(printf '%s\n' "$rating" | tail -n 1)"
# systemd's own reading of ProtectSystem=, whatever other lines of the unit may say.
printf '%s\n' "$rating" | grep -q 'ProtectSystem=.*strict read-only access' ||
  fail "systemd does not read the service as ProtectSystem=strict"

# Two elapses of the timer's calendar, ten minutes apart.
calendar=$(sed -n 's/^OnCalendar=//p' "$schedule/korvanix.timer")
elapses=$(TZ=UTC systemd-analyze calendar --iterations=2 "$calendar" 2>&1 |
  sed -n 's/^ *\(Next elapse\|Iter\. #2\): *//p' |
  while read -r when; do date -u -d "$when" +%s; done)
[ "$(printf '%s\n' "$elapses" | sed -n 2p)" = "$(( $(printf '%s\n' "$elapses" | sed -n 1p) + 600 ))" ] ||
  fail "timer does not fire every ten minutes ($calendar)"

# The path unit watches, by its exact name, the upload log that the service's korvanix reads
# first, and starts that service.
path_value() { sed -n "s/^$1=//p" "$schedule/korvanix.path"; }
[ "$(path_value PathModified)" = "$(sed -n 's/^Environment=vantrel=//p' "$schedule/korvanix.service")/UDLOG0.TXT" ] ||
  fail "korvanix.path watches '$(path_value PathModified)', not the service's host directory's UDLOG0.TXT"
[ "$(path_value Unit)" = korvanix.service ] || fail "korvanix.path starts '$(path_value Unit)', not korvanix.service"

# systemctl enable, as the units' comments tell the sysop to run it, on a scratch root.
root=$scratch/root
mkdir -p "$root/etc/systemd/system"
cp "$schedule/korvanix.service" "$schedule/korvanix.timer" "$schedule/korvanix.path" "$root/etc/systemd/system/"
for unit in timer path; do
  systemctl --root="$root" enable korvanix.$unit >"$scratch/enable.log" 2>&1 ||
    fail "systemctl enable korvanix.$unit: $(cat "$scratch/enable.log")"
  [ "$(systemctl --root="$root" is-enabled korvanix.$unit 2>&1)" = enabled ] ||
    fail "korvanix.$unit is not enabled after systemctl enable: $(cat "$scratch/enable.log")"
  [ -L "$root/etc/systemd/system/${unit}s.target.wants/korvanix.$unit" ] ||
    fail "systemctl enable does not make ${unit}s.target start korvanix.$unit"
done

exit $((failures > 0))
