#!/bin/sh
# Configured where GoogleTest cannot be found, the project still configures, its install step
# installs the three programs, no test is declared, and the configuration says why.
# Arguments: cmake, the source tree.
set -u
cmake=$1 source_dir=$2
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvanix-without-gtest

output=$("$cmake" -S "$source_dir" -B "$scratch/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1) ||
  { printf '%s\n' "$output"; echo "FAIL configure without GoogleTest"; exit 1; }
case $output in *"GoogleTest not found: the tests are not built"*) ;;
  *) fail "configure does not say that the tests are not built: $output" ;; esac
for program in korvanix korvacfg korvaview; do
  grep -q "TYPE EXECUTABLE FILES \".*/$program\"" "$scratch/build/cmake_install.cmake" 2>/dev/null ||
    fail "the install step does not install $program"
done
tests=$(cd "$scratch/build" && ctest -N 2>&1 | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || fail "tests declared without GoogleTest: ${tests:-none reported}"

exit $((failures > 0))
