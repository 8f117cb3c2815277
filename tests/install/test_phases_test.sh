#!/bin/sh
# The report of scripts/run-tests.sh (scripts/test-phases.sh) on real ctest runs of a scratch
# project and on the fuzzers' lines: a line for each phase with its tests passed out of how many
# and those skipped; after a failed phase's line only the failing tests with their output (or
# the failing fuzz targets' lines, or the end of the log of a phase that failed before its
# tests) and the log's name; every phase's whole output kept in its log; the summary names the
# failed phases with their logs and fails.
# Arguments: the source tree, cmake, ctest.
set -u
source_dir=$1 cmake=$2 ctest=$3
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvanix-test-phases

mkdir "$scratch/project"
cat >"$scratch/project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(scratch NONE)
enable_testing()
add_test(NAME Pass.One COMMAND sh -c "echo output of the passing test")
add_test(NAME Fail.One COMMAND sh -c "echo first line; echo second line >&2; exit 1")
add_test(NAME Skip.One COMMAND sh -c "exit 77")
set_tests_properties(Skip.One PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Crash.One COMMAND sh -c "echo before the crash; kill -SEGV \$\$")
EOF
"$cmake" -S "$scratch/project" -B "$scratch/build" >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }

# The phases as run-tests.sh runs them, in the scratch directory, each with its log there.
cat >"$scratch/phases.sh" <<'EOF'
. "$1/scripts/test-phases.sh"
ctest=$2
run_phase "passing" passing/tests.log "$ctest" --test-dir build -R 'Pass|Skip' --output-on-failure
echo "status $?"
run_phase "failing" failing/tests.log "$ctest" --test-dir build --output-on-failure -j 2
echo "status $?"
run_phase "set-up" set-up/tests.log sh -c 'printf "%s\n" configuring "building main.o" \
  "main.cc:1:1: error: expected declaration" "make: *** [all] Error 2" "warned" \
  "build.sh: build failed"; exit 1'
echo "status $?"
run_phase "no error named" no-error/tests.log sh -c 'seq 30; exit 3'
echo "status $?"
run_phase "fuzzing" fuzzing/tests.log sh -c 'printf "%s\n" "fuzz good: 99 runs, no failure" \
  "fuzz bad: FAILED (log and input in /tmp/x)" "==7== ERROR: libFuzzer: deadly signal" \
  "crash-1234"; exit 1'
echo "status $?"
run_phase "nothing to test" nothing/tests.log echo "skipped: made on amd64 machines only"
echo "status $?"
report_phases
echo "status $?"
EOF
report=$scratch/report
(cd "$scratch" && bash phases.sh "$source_dir" "$ctest" >"$report" 2>&1)

# expect_lines TEXT PATTERN...: the report's lines from the one matching the first PATTERN on,
# each matching its PATTERN (an extended regular expression), one after the other.
expect_lines() {
  what=$1
  shift
  first=$(grep -nE -m 1 -- "$1" "$report" | cut -d: -f1)
  [ -n "$first" ] || { fail "$what: no line like '$1'"; return; }
  line=$first
  for pattern in "$@"; do
    sed -n "${line}p" "$report" | grep -qE -- "$pattern" ||
      fail "$what: line $line is '$(sed -n "${line}p" "$report")', not like '$pattern'"
    line=$((line + 1))
  done
}
time='[0-9]+m[0-9]{2}s'
expect_lines "a passing phase" "^passing +$time  1/2 tests passed, 1 skipped$" "^status 0$"
expect_lines "a phase with failing tests" \
  "^failing +$time  FAILED: 1/4 tests passed, 1 skipped$"
expect_lines "a failing test" "Test +#2: Fail\.One \.+\*\*\*Failed" "^first line$" "^second line$"
expect_lines "a crashed test" "Test +#4: Crash\.One \.+\*\*\*Exception" "^before the crash$"
expect_lines "the end of a phase with failing tests" "^  full log: failing/tests\.log$" \
  "^status 1$"
grep -q "passing test's output\|Pass\.One\|Skip\.One" "$report" &&
  fail "the report shows tests that did not fail"
expect_lines "a phase that failed before its tests" \
  "^set-up +$time  FAILED: before any test, with exit status 1$" \
  "^main\.cc:1:1: error: expected declaration$" "^make: \*\*\* \[all\] Error 2$" \
  "^build\.sh: build failed$" "^  full log: set-up/tests\.log$" "^status 1$"
expect_lines "a phase that failed before its tests without naming an error" \
  "^no error named +$time  FAILED: before any test, with exit status 3$" "^11$"
expect_lines "the end of a phase that failed without naming an error" "^30$" \
  "^  full log: no-error/tests\.log$" "^status 1$"
expect_lines "a failed fuzz target" "^fuzzing +$time  FAILED: 1/2 targets passed$" \
  "^fuzz bad: FAILED" "ERROR: libFuzzer: deadly signal" "^crash-1234$" \
  "^  full log: fuzzing/tests\.log$" "^status 1$"
grep -q "fuzz good" "$report" && fail "the report shows a fuzz target that passed"
expect_lines "a phase with nothing to test" \
  "^nothing to test +$time  skipped: made on amd64 machines only$" "^status 0$"
expect_lines "the summary" "^4 of 6 phases FAILED in $time; their full logs:$" \
  "^  failing: failing/tests\.log$" "^  set-up: set-up/tests\.log$" \
  "^  no error named: no-error/tests\.log$" "^  fuzzing: fuzzing/tests\.log$" "^status 1$"
for phase in passing failing set-up fuzzing nothing; do
  [ -s "$scratch/$phase/tests.log" ] || fail "the $phase phase kept no log"
done
grep -q "Pass\.One .*Passed" "$scratch/failing/tests.log" ||
  fail "the failing phase's log does not list its passing test"

printf '%s\n' '. "$1/scripts/test-phases.sh"' 'run_phase "passing" passing.log true' \
  'report_phases' 'echo "status $?"' >"$scratch/passing.sh"
[ $failures -eq 0 ] || { echo "the report:"; cat "$report"; }
report=$scratch/passing-report
(cd "$scratch" && bash passing.sh "$source_dir" >"$report" 2>&1)
expect_lines "the summary of a run that passed" "^all 1 phases passed in $time" "^status 0$"

exit $((failures > 0))
