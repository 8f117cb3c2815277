#!/bin/sh
# Installs the built tree into a scratch prefix, as a sysop or a packager would, and checks what
# arrived: each program and its manual page (found by man through MANPATH), the demo board and
# the scheduling examples as they stand in examples/, and an installed korvanix that makes the
# demo board's charts, shown by the installed korvaview.
# Arguments: cmake, build dir, source dir, bin dir, man dir, data dir, then the programs built.
# KORVANIX_EMULATOR, when set, holds the shell-quoted command that runs the installed programs (a
# cross build's qemu-user).
set -u
cmake=$1 build=$2 source=$3 bindir=$4 mandir=$5 datadir=$6
shift 6
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}
run() { eval "${KORVANIX_EMULATOR:-}" '"$@"'; }

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; echo "FAIL cmake --install"; exit 1; }

for program in "$@"; do
  [ -x "$prefix/$bindir/$program" ] || fail "no program $bindir/$program"
  [ -f "$prefix/$mandir/man1/$program.1" ] || fail "no manual page $mandir/man1/$program.1"
  found=$(MANPATH="$prefix/$mandir" man -w "$program" 2>/dev/null)
  [ "$found" = "$prefix/$mandir/man1/$program.1" ] || fail "man -w $program gives '$found'"
done

for example in demo-board schedule; do
  diff -r "$source/examples/$example" "$prefix/$datadir/korvanix/$example" >/dev/null ||
    fail "installed $example differs from examples/$example"
done
board=$prefix/$datadir/korvanix/demo-board

cp -r "$board" "$scratch/run"
(cd "$scratch/run/board" && export vantrel="$scratch/run/host" &&
  run "$prefix/$bindir/korvanix" </dev/null) >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log"; fail "installed korvanix failed"; }
[ -s "$scratch/run/board/KORVANIX.000" ] || fail "installed korvanix made no KORVANIX.000"
run "$prefix/$bindir/korvaview" "$scratch/run/board/KORVANIX.000" | grep -q '╔' ||
  fail "installed korvaview does not show the chart's frame"

exit $((failures > 0))
