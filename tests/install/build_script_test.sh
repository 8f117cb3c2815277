#!/bin/sh
# scripts/build.sh, run on a scratch project of one source file, says nothing when the build
# works, shows CMake's warnings, and shows what CMake or the compiler said (and fails) when the
# configuration or the build fails.
# Arguments: the source tree.
set -u
source_dir=$1
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvanix-build-script

mkdir -p "$scratch/tree/scripts"
cp "$source_dir/scripts/build.sh" "$scratch/tree/scripts/"
# project CMAKE_LINES SOURCE: the scratch project's CMakeLists.txt ends with CMAKE_LINES; its one
# source file is SOURCE.
project() {
  printf '%s\n' 'cmake_minimum_required(VERSION 3.20)' 'project(scratch LANGUAGES CXX)' \
    'if(KORVANIX_WERROR)' '  add_compile_options(-Werror)' 'endif()' \
    'add_executable(scratch main.cc)' "$1" >"$scratch/tree/CMakeLists.txt"
  printf '%s\n' "$2" >"$scratch/tree/main.cc"
}
# build NAME: runs build.sh into a fresh build folder; its output is in $output, its status $status.
build() {
  rm -rf "$scratch/build"
  output=$(CMAKE_BUILD_PARALLEL_LEVEL=2 "$scratch/tree/scripts/build.sh" "$scratch/build" 2>&1)
  status=$?
}

project '' 'int main() { return 0; }'
build
[ $status -eq 0 ] || fail "a working build failed: $output"
[ -z "$output" ] || fail "a working build printed: $output"
[ -x "$scratch/build/scratch" ] || fail "a working build made no program"

project 'message(WARNING "scratch-configure-warning")' 'int main() { return 0; }'
build
[ $status -eq 0 ] || fail "a build with a CMake warning failed: $output"
case $output in *scratch-configure-warning*) ;; *) fail "the CMake warning is not shown: $output" ;; esac

project '' 'int main() { return scratch_undeclared_name; }'
build
[ $status -ne 0 ] || fail "a failing compile passed"
case $output in *scratch_undeclared_name*) ;; *) fail "the compiler's error is not shown: $output" ;; esac

project 'message(FATAL_ERROR "scratch-configure-error")' 'int main() { return 0; }'
build
[ $status -ne 0 ] || fail "a failing configuration passed"
case $output in *scratch-configure-error*) ;; *) fail "CMake's error is not shown: $output" ;; esac

exit $((failures > 0))
