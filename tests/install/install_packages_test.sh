#!/bin/sh
# scripts/install-packages.sh against stand-ins for dpkg-query, apt-cache and apt-get that play
# Debian releases with different clangs, on a machine whose package lists are empty until
# apt-get update has run: it reads the lists only when something is missing, installs the
# release's own clang fuzzer runtime where the release has one, and only what is missing.
# Arguments: the source dir.
set -u
script=$1/scripts/install-packages.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/korvanix-install-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
mkdir "$scratch/bin"

# FAKE_INSTALLED: installed packages; FAKE_CLANG: the N of the release's clang-N; FAKE_KNOWN:
# further packages the lists hold; the lists exist once $scratch/lists does.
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
  case $word in -*|*::*) ;; update) touch "$FAKE_LISTS"; words="update" ;; *) words="$words $word" ;; esac
done
echo "${words# }" >>"$FAKE_LOG"
EOF
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
chmod +x "$scratch/bin/"*

build="cmake make g++ libncurses-dev"
tests="libgtest-dev tmux groff-base man-db systemd dpkg-dev lintian fakeroot clang chromium python3"
everything="$build $tests"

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
case_ "tests, release with libclang-rt" --tests "" 14 "libclang-rt-14-dev" \
  "update | install $everything libclang-rt-14-dev"
case_ "tests, newer release" --tests "" 19 "libclang-rt-19-dev" \
  "update | install $everything libclang-rt-19-dev"
case_ "tests, runtime inside clang-N" --tests "" 11 "" "update | install $everything"
case_ "tests, only the runtime missing" --tests "$everything" 16 "libclang-rt-16-dev" \
  "update | install libclang-rt-16-dev"
case_ "tests, all there" --tests "$everything libclang-rt-16-dev" 16 "" ""
case_ "extra package" "ansilove" "$build" 14 "" "update | install ansilove"

exit $((failures > 0))
