#!/bin/sh
# Runs the built korvaview as a sysop would: a chart is shown, a missing file is named on
# standard error with exit code 1 and nothing on standard output.
set -u
korvaview=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvaview-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0
check() {
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n  expected: %s\n  got:      %s\n' "$1" "$3" "$2"
    failures=$((failures + 1))
  fi
}

printf '\311\315\273\r\n\032SAUCE' >KORVANIX.000
"$korvaview" korvanix.000 >out 2>err
check "exit code of a shown file" "$?" 0
check "preview of a shown file" "$(cat out)" "╔═╗"
check "standard error of a shown file" "$(cat err)" ""

"$korvaview" KORVANIX.000 MISSING.ANS >out 2>err
check "exit code for a missing file" "$?" 1
check "report of a missing file" "$(cat err)" "korvaview: File not found - MISSING.ANS"
check "standard output for a missing file" "$(cat out)" ""

exit $((failures > 0))
