# Sourced by the test scripts. make_scratch NAME makes the scratch directory $scratch, removed when
# the script ends; fail TEXT reports a failed check and counts it in $failures, so a script runs
# all its checks and ends with `exit $((failures > 0))`.
make_scratch() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
}

failures=0
fail() {
  printf 'FAIL %s\n' "$1"
  failures=$((failures + 1))
}
