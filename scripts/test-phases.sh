# Sourced by scripts/run-tests.sh: runs the phases of the test suite, each with all it prints in a
# log of its own, and reports each phase in one line and the whole run in a summary.
#
#   run_phase NAME LOG COMMAND...
#       Runs COMMAND with its output in the file LOG (made anew), then finishes the line that
#       names the phase with the time it took and what it tested: the tests of the ctest runs in
#       LOG that passed out of how many (and how many were skipped), or the fuzz targets of
#       scripts/run-fuzzers.sh that passed; with nothing tested, LOG's last line. When COMMAND
#       fails, the line says FAILED and is followed by the failing tests' status lines with their
#       output, or the failing targets' lines, or, when it failed before any test (installing the
#       packages, configuring, building), by set_up_failure's lines; then by LOG's name. Returns
#       COMMAND's success.
#   report_phases
#       Prints the summary: every phase passed, or how many failed, each named with its log.
#       Returns 1 when any failed.

phases_run=0
phases_failed=()
phases_started=$SECONDS

# minutes SECONDS: 1m05s.
minutes() {
  printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# shown_path PATH: PATH from the current directory when it lies under it.
shown_path() {
  case $1 in
    "$PWD"/*) printf '%s' "${1#"$PWD"/}" ;;
    *) printf '%s' "$1" ;;
  esac
}

# tests_counted LOG: "PASSED TOTAL SKIPPED" over the ctest runs in LOG; nothing when none ran.
tests_counted() {
  awk '
    /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$/ {
      runs++
      failed += $4
      total += $NF
    }
    /^\t *[0-9]+ - .* \(Skipped\)$/ { skipped++ }
    END { if (runs) print total - failed - skipped, total, skipped + 0 }' "$1"
}

# targets_counted LOG: "PASSED TOTAL" over the fuzz targets in LOG; nothing when none ran.
targets_counted() {
  awk '
    /^fuzz [^ ]+: / { total++ }
    /^fuzz [^ ]+: .*, no failure$/ { passed++ }
    END { if (total) print passed + 0, total }' "$1"
}

# failures_in LOG: each failing test's status line with the output that ctest printed after it,
# and each failing fuzz target's lines. A test's lines end where ctest starts or finishes another
# test or gives its summary, a target's where the next target's line begins.
failures_in() {
  awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ ||
      /^fuzz [^ ]+: / { shown = (/\*\*\*/ && !/\*\*\*Skipped/) || /^fuzz [^ ]+: FAILED/ }
    shown' "$1"
}

# set_up_failure LOG: the first 20 lines of LOG that speak of an error (the compiler's, CMake's,
# apt's "E:" lines) and its last line, which says what failed; LOG's last 20 lines when none
# does.
set_up_failure() {
  local pattern='[Ee]rror|ERROR|^E: '
  if grep -qE "$pattern" "$1"; then
    grep -E -m 20 "$pattern" "$1"
    tail -n 1 "$1" | grep -vE "$pattern"
  else
    tail -n 20 "$1"
  fi
}

run_phase() {
  local name=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%-26s' "$name"
  local started=$SECONDS status=0
  "$@" >"$log" 2>&1 || status=$?
  local took counted result passed total skipped
  took=$(minutes $((SECONDS - started)))
  phases_run=$((phases_run + 1))
  counted=$(tests_counted "$log")
  if [ -n "$counted" ]; then
    read -r passed total skipped <<<"$counted"
    result="$passed/$total tests passed"
    [ "$skipped" -eq 0 ] || result+=", $skipped skipped"
  else
    counted=$(targets_counted "$log")
    if [ -n "$counted" ]; then
      read -r passed total <<<"$counted"
      result="$passed/$total targets passed"
    elif [ $status -eq 0 ]; then
      result=$(tail -n 1 "$log")
    else
      result="before any test, with exit status $status"
    fi
  fi
  if [ $status -eq 0 ]; then
    printf ' %7s  %s\n' "$took" "$result"
    return 0
  fi
  printf ' %7s  FAILED: %s\n' "$took" "$result"
  local failures
  failures=$(failures_in "$log")
  if [ -n "$failures" ]; then
    printf '%s\n' "$failures"
  else
    set_up_failure "$log"
  fi
  echo "  full log: $(shown_path "$log")"
  phases_failed+=("$name: $(shown_path "$log")")
  return 1
}

report_phases() {
  local took
  took=$(minutes $((SECONDS - phases_started)))
  if [ ${#phases_failed[@]} -eq 0 ]; then
    echo "all $phases_run phases passed in $took" \
      "(each phase's full log: tests.log in its build folder)"
    return 0
  fi
  echo "${#phases_failed[@]} of $phases_run phases FAILED in $took; their full logs:"
  printf '  %s\n' "${phases_failed[@]}"
  return 1
}
