#!/bin/sh
# Each program's manual page names, in its footer (the .TH line), the version that the program's
# --version gives, which is the project's version.
# Arguments: the manual page directory, then pairs of program name and built program.
set -u
pages=$1
shift
failures=0
while [ $# -ge 2 ]; do
  name=$1 program=$2
  shift 2
  answer=$("$program" --version)
  version=${answer#"$name "}
  [ "$answer" = "$name $version" ] && [ -n "$version" ] ||
    { echo "FAIL $name --version gives '$answer'"; failures=$((failures + 1)); continue; }
  footer=$(sed -n 's/^\.TH [^ ]* 1 "[^"]*" "\([^"]*\)".*/\1/p' "$pages/$name.1")
  [ "$footer" = "Korvanix $version" ] ||
    { echo "FAIL $name.1 has '$footer' where $name --version gives $version"; failures=$((failures + 1)); }
done
exit $((failures > 0))
