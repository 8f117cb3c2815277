#!/bin/sh
# Installs the built tree into a scratch prefix with --strip, as a sysop or a packager would, and
# checks what arrived: each program, stripped, and its manual page, gzipped and found by man
# through MANPATH; the demo board as it stands in examples/; the scheduling examples with the
# prefix of this install filled in, in share/korvanix and in share/doc/korvanix; the README, the
# sysop guide and the reference, the copyright file and the changelog; and an installed korvanix that makes the demo board's charts,
# shown by the installed korvaview.
# Arguments: cmake, build dir, source dir, version, bin dir, man dir, data dir, doc dir, then the
# programs built. KORVANIX_EMULATOR, when set, holds the shell-quoted command that runs the
# installed programs (a cross build's qemu-user).
set -u
cmake=$1 build=$2 source=$3 version=$4 bindir=$5 mandir=$6 datadir=$7 docdir=$8
shift 8
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}
run() { eval "${KORVANIX_EMULATOR:-}" '"$@"'; }

"$cmake" --install "$build" --prefix "$prefix" --strip >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; echo "FAIL cmake --install"; exit 1; }

for program in "$@"; do
  binary=$prefix/$bindir/$program
  [ -x "$binary" ] || fail "no program $bindir/$program"
  readelf -S "$binary" | grep -Eq '\.(symtab|debug_info) ' && fail "$program is installed unstripped"
  page=$prefix/$mandir/man1/$program.1.gz
  gzip -dc "$page" 2>/dev/null | cmp -s - "$source/docs/man/$program.1" ||
    fail "$mandir/man1/$program.1.gz is not the gzipped docs/man/$program.1"
  found=$(MANPATH="$prefix/$mandir" man -w "$program" 2>/dev/null)
  [ "$found" = "$page" ] || fail "man -w $program gives '$found'"
done

diff -r "$source/examples/demo-board" "$prefix/$datadir/korvanix/demo-board" >/dev/null ||
  fail "installed demo-board differs from examples/demo-board"
for directory in "$datadir/korvanix/schedule" "$docdir/examples"; do
  for template in "$source"/examples/schedule/*; do
    example=$(basename "$template" .in)
    sed "s#@KORVANIX_BINDIR@#$prefix/$bindir#g" "$template" | cmp -s - "$prefix/$directory/$example" ||
      fail "$directory/$example is not examples/schedule/$(basename "$template") for this prefix"
  done
done
for doc in README.md docs/sysop-guide.md docs/reference.md; do
  cmp -s "$source/$doc" "$prefix/$docdir/$doc" || fail "no $doc in $docdir"
done
grep -q '^License: MIT$' "$prefix/$docdir/copyright" || fail "no copyright file in $docdir"
gzip -dc "$prefix/$docdir/changelog.gz" | head -n 1 | grep -q "^korvanix ($version) " ||
  fail "$docdir/changelog.gz does not start with version $version"

board=$prefix/$datadir/korvanix/demo-board
cp -r "$board" "$scratch/run"
(cd "$scratch/run/board" && export vantrel="$scratch/run/host" &&
  run "$prefix/$bindir/korvanix" </dev/null) >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log"; fail "installed korvanix failed"; }
[ -s "$scratch/run/board/KORVANIX.000" ] || fail "installed korvanix made no KORVANIX.000"
run "$prefix/$bindir/korvaview" "$scratch/run/board/KORVANIX.000" | grep -q '╔' ||
  fail "installed korvaview does not show the chart's frame"

exit $((failures > 0))
