#!/bin/sh
# The command lines of the three built programs, as a sysop might type them: --help and
# --version answer on standard output, korvanix --check reports on it, anything refused gets the
# usage on standard error and exit code 2, and nothing in the board (host directory,
# KORVANIX.CFG, charts) is written.
# Arguments: korvanix, korvacfg, korvaview, the project's version, the demo board's directory.
set -u
korvanix=$1 korvacfg=$2 korvaview=$3 version=$4 demo_board=$5
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-command-line.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp -r "$demo_board/." "$scratch/"
printf 'U 96-03-19 06:11 #2 Juno Pike up SCORCH12.ZIP conf:3 1285437b 14400bps\r\n' \
  >"$scratch/host/UDLOG0.TXT"
printf '\311\315\273\r\n' >"$scratch/board/KORVANIX.000"
printf 'dash\r\n' >"$scratch/board/-x"
cd "$scratch/board" || exit 1
export vantrel="$scratch/host" TERM=xterm
failures=0
fail() {
  printf 'FAIL %s %s: %s\n' "$1" "$2" "$3"
  failures=$((failures + 1))
}
listing() { ls -lR --time-style=full-iso "$scratch"; }
before=$(listing)

# What a stream holds: nothing, the usage, the version line, the chart's frame, or a web page.
holds() {
  program=$1 kind=$2 file=$3
  case $kind in
    -) [ ! -s "$file" ] ;;
    usage) grep -q "^usage: $program " "$file" ;;
    check) grep -q -- '--check' "$file" && grep -q "^usage: $program " "$file" ;;
    report) grep -qx 'result: exit status 0: a run would succeed without a warning or a skipped line' "$file" ;;
    refusal) [ "$(head -n 1 "$file" | cut -d: -f1)" = "$program" ] &&
               sed -n 2p "$file" | grep -q "^usage: $program " ;;
    version) [ "$(cat "$file")" = "$program $version" ] ;;
    chart) grep -q '╔═╗' "$file" ;;
    dash) [ "$(cat "$file")" = "dash" ] ;;
    html) head -n 1 "$file" | grep -qx '<!DOCTYPE html>' ;;
  esac
}

# program, exit code, standard output, standard error, then the arguments.
while read -r program code out err arguments; do
  case $program in '#'* | '') continue ;; esac
  eval "binary=\$$program"
  # shellcheck disable=SC2086  # the arguments are words of the table
  "$binary" $arguments </dev/null >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq "$code" ] || fail "$program" "$arguments" "exit code $status, not $code"
  holds "$program" "$out" "$scratch/out" || fail "$program" "$arguments" "standard output is not $out"
  holds "$program" "$err" "$scratch/err" || fail "$program" "$arguments" "standard error is not $err"
  rm -f "$scratch/out" "$scratch/err"
  [ "$(listing)" = "$before" ] || { fail "$program" "$arguments" "the board changed"; before=$(listing); }
done <<'TABLE'
korvanix  0 check   -       --help
korvanix  0 version -       --version
korvanix  0 report  -       --check
korvanix  2 -       refusal --check --check
korvanix  2 -       refusal --check KORVANIX.CFG
korvanix  2 -       refusal --help --check
korvanix  2 -       refusal --bogus
korvanix  2 -       refusal -h
korvanix  2 -       refusal KORVANIX.CFG
korvanix  2 -       refusal --
korvanix  2 -       refusal --help extra
korvanix  2 -       refusal --version --help
korvacfg  0 usage   -       --help
korvacfg  0 version -       --version
korvacfg  2 -       refusal --bogus
korvacfg  2 -       refusal KORVANIX.CFG
korvacfg  2 -       refusal --help extra
korvacfg  2 -       refusal --check
korvaview 0 usage   -       --help
korvaview 0 usage   -       KORVANIX.000 --help
korvaview 0 version -       --version
korvaview 2 -       refusal
korvaview 2 -       refusal --html
korvaview 2 -       refusal --bogus KORVANIX.000
korvaview 2 -       refusal -x
korvaview 2 -       refusal --
korvaview 0 chart   -       KORVANIX.000
korvaview 0 dash    -       -- -x
korvaview 0 html    -       --html korvanix.000
korvaview 0 html    -       KORVANIX.000 --html
TABLE

# An answer that standard output cannot take is an error, not a quiet success.
for program in korvanix korvacfg korvaview; do
  eval "binary=\$$program"
  if "$binary" --version >/dev/full 2>"$scratch/err"; then
    fail "$program" "--version >/dev/full" "exit code 0"
  fi
  rm -f "$scratch/err"
done
exit $((failures > 0))
