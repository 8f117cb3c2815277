#!/bin/sh
# scripts/install-packages.sh against stand-ins for dpkg, dpkg-query, apt-cache and apt-get that
# play Debian releases with different clangs, on a machine whose package lists are empty until
# apt-get update has run: it installs each group's set, reads the lists only when something is
# missing, installs the release's own clang fuzzer runtime where the release has one, only what
# is missing, and in a run with a record only the groups that the record does not list yet.
# Arguments: the source dir.
set -u
# The record of the test command that runs this test is not the stand-ins'.
unset KORVANIX_PACKAGE_RECORD
script=$1/scripts/install-packages.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-install-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
mkdir "$scratch/bin"

# FAKE_INSTALLED: installed packages; FAKE_CLANG: the N of the release's clang-N; FAKE_KNOWN:
# further packages the lists hold; the lists exist once $scratch/lists does. No foreign
# architecture is added yet.
cat >"$scratch/bin/dpkg" <<'EOF'
#!/bin/sh
[ "$1" = --add-architecture ] && echo "add-architecture $2" >>"$FAKE_LOG"
exit 0
EOF
cat >"$scratch/bin/dpkg-query" <<'EOF'
#!/bin/sh
format=$2 package=$3
case " $FAKE_INSTALLED " in *" $package "*) ;; *) exit 1 ;; esac
case $format in
  *Status*) echo "install ok installed" ;;
  *Depends*) [ "$package" = clang ] && echo "clang-$FAKE_CLANG (>= $FAKE_CLANG~)" ;;
esac
EOF
cat >"$scratch/bin/apt-cache" <<'EOF'
#!/bin/sh
[ -e "$FAKE_LISTS" ] || exit 100
case $1 in
  depends) [ "$2" = clang ] && printf 'clang\n  Depends: clang-%s\n  Depends: libclang-%s-dev\n' \
    "$FAKE_CLANG" "$FAKE_CLANG" ;;
  show) case " $FAKE_KNOWN " in *" $2 "*) echo "Package: $2" ;; *) exit 100 ;; esac ;;
esac
EOF
cat >"$scratch/bin/apt-get" <<'EOF'
#!/bin/sh
words=""
for word in "$@"; do
  case $word in
    --no-install-recommends) words="$words $word" ;;
    -*|*::*) ;;
    update) touch "$FAKE_LISTS"; words="update" ;;
    *) words="$words $word" ;;
  esac
done
echo "${words# }" >>"$FAKE_LOG"
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
chmod +x "$scratch/bin/"*

build="cmake make g++ libncurses-dev"
tests="libgtest-dev tmux groff-base man-db systemd dpkg-dev lintian fakeroot chromium python3"
cross="g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user-static"
for architecture in arm64 armhf; do
  cross="$cross libc6:$architecture libstdc++6:$architecture libgtest-dev:$architecture"
  cross="$cross libncurses-dev:$architecture"
done
windows="g++-mingw-w64-x86-64-posix googletest wine64 tmux"

# case NAME ARGUMENTS INSTALLED CLANG KNOWN EXPECTED: EXPECTED is the apt-get calls, "|" between.
case_() {
  rm -f "$scratch/lists" "$scratch/log"
  touch "$scratch/log"
  output=$(PATH="$scratch/bin:$PATH" FAKE_INSTALLED="$3" FAKE_CLANG="$4" FAKE_KNOWN="$5" \
    FAKE_LISTS="$scratch/lists" FAKE_LOG="$scratch/log" bash "$script" $2 2>&1) ||
    { echo "FAIL $1: exit status $?: $output"; failures=$((failures + 1)); return; }
  calls=$(paste -sd'|' "$scratch/log" | sed 's/|/ | /g')
  [ "$calls" = "$6" ] || { echo "FAIL $1: apt-get calls '$calls', expected '$6'"; failures=$((failures + 1)); }
}

case_ "demo, fresh machine" "" "" 14 "libclang-rt-14-dev" "update | install $build"
case_ "demo, all there" "" "$build" 14 "" ""
case_ "tests, fresh machine" --tests "" 14 "libclang-rt-14-dev" "update | install $build $tests"
case_ "tests, all there" --tests "$build $tests" 14 "" ""
case_ "clang, release with libclang-rt" clang "$build" 14 "libclang-rt-14-dev" \
  "update | install clang libclang-rt-14-dev"
case_ "clang, newer release" clang "$build" 19 "libclang-rt-19-dev" \
  "update | install clang libclang-rt-19-dev"
case_ "clang, runtime inside clang-N" clang "$build" 11 "" "update | install clang"
case_ "clang, only the runtime missing" clang "$build clang" 16 "libclang-rt-16-dev" \
  "update | install libclang-rt-16-dev"
case_ "clang, all there" clang "$build clang libclang-rt-16-dev" 16 "" ""
case_ "tests and clang, fresh machine" "--tests clang" "" 14 "libclang-rt-14-dev" \
  "update | install $build $tests clang libclang-rt-14-dev"
case_ "cross, after the tests" cross "$build $tests" 14 "" \
  "add-architecture arm64 | add-architecture armhf | update | install $cross"
case_ "windows, without recommends" windows "$build" 14 "" \
  "update | install --no-install-recommends $windows"
case_ "extra package" "ansilove" "$build" 14 "" "update | install ansilove"

# A run's record: the groups it lists are passed over and the others added to it, so a second
# look at the same groups installs nothing.
printf '%s\n' build tests >"$scratch/record"
export KORVANIX_PACKAGE_RECORD="$scratch/record"
case_ "record, build and tests seen to" "--tests clang" "" 14 "libclang-rt-14-dev" \
  "update | install clang libclang-rt-14-dev"
[ "$(paste -sd' ' "$scratch/record")" = "build tests clang" ] ||
  { echo "FAIL record after clang: $(paste -sd' ' "$scratch/record")"; failures=$((failures + 1)); }
case_ "record, all seen to" "--tests clang" "" 14 "libclang-rt-14-dev" ""
case_ "record, extra package" "clang ansilove" "" 14 "" "update | install ansilove"
unset KORVANIX_PACKAGE_RECORD

exit $((failures > 0))
