#!/bin/sh
# Runs the built korvaview as a sysop would: a chart is shown in each form, a file is shown as it
# was even when the output is appended to it, a missing file or one that is no regular file is
# named on standard error with exit code 1 and nothing on standard output, and options that do not
# go together are refused with exit code 2.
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

printf '\033[2J\033[1;31mHEAD\033[0m\r\n' >HEADER.ANS
"$korvaview" --text HEADER.ANS korvanix.000 >out 2>err
check "text of two files" "$(cat out)" "$(printf 'HEAD\n╔═╗')"
"$korvaview" --screen KORVANIX.000 >out 2>err
check "rows of the caller's screen" "$(wc -l <out)" 25
"$korvaview" --raw HEADER.ANS >out 2>err
check "bytes passed on by --raw" "$(od -An -c out | tr -s ' ')" \
  "$(printf '\033[2J\033[1;31mHEAD\033[0m\n\033[0m' | od -An -c | tr -s ' ')"
# Output appended to a file that is shown last, after more rows than korvaview holds back: the
# file is shown as it was, not read on as it grows.
yes "$(printf 'HEAD\r')" | head -n 20000 >LINES.ANS
printf 'GROWN\r\n' >GROWN.ANS
timeout 10 "$korvaview" --text LINES.ANS GROWN.ANS >>GROWN.ANS 2>err
check "exit code of a file shown into itself" "$?" 0
{ printf 'GROWN\r\n'; yes HEAD | head -n 20000; echo GROWN; } >expected
check "a file shown into itself" "$(cmp -s GROWN.ANS expected && echo as it was)" "as it was"

"$korvaview" --text --html KORVANIX.000 >out 2>err
check "exit code for --text with --html" "$?" 2
check "refusal of --text with --html" "$(head -n 1 err)" \
  "korvaview: --text and --html cannot be combined"

"$korvaview" KORVANIX.000 MISSING.ANS >out 2>err
check "exit code for a missing file" "$?" 1
check "report of a missing file" "$(cat err)" "korvaview: File not found - MISSING.ANS"
check "standard output for a missing file" "$(cat out)" ""

# A FIFO nobody writes and the endless zeros of /dev/zero are refused at once, not waited on or
# read to an end that never comes; `timeout` turns a regression into a failure.
mkfifo FIFO.ANS
ln -s /dev/zero ZERO.ANS
for name in FIFO.ANS ZERO.ANS; do
  timeout 10 "$korvaview" KORVANIX.000 "$name" >out 2>err
  check "exit code for $name" "$?" 1
  check "report of $name" "$(cat err)" "korvaview: Path/File access error - $name"
  check "standard output for $name" "$(cat out)" ""
done

exit $((failures > 0))
