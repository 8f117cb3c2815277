#!/bin/sh
# The Debian package that `cpack -G DEB` makes from the build: its name, its files (against
# package-contents.txt), dependencies read from the programs, no lintian error or warning; then
# installed with dpkg into a scratch root over an empty dpkg database (never into this machine's
# /usr), where its korvanix makes the demo board's charts and its scheduling examples name
# /usr/bin, and removed again without a file left behind.
# Arguments: cpack, build dir, source dir, version.
set -u
cpack=$1 build=$2 source=$3 version=$4
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvanix-package
for tool in dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-packages.sh --tests"; exit 1; }
done
# dpkg sets the owner of every file it unpacks; a user who is not root does that under fakeroot.
as_root=""
[ "$(id -u)" -eq 0 ] || as_root=fakeroot

# Made under a strict umask, as on a hardened host: the package's modes must not depend on it.
(umask 027 && "$cpack" -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; echo "FAIL cpack -G DEB"; exit 1; }
package=$scratch/out/korvanix_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { ls "$scratch/out"; echo "FAIL no $(basename "$package")"; exit 1; }

dpkg-deb -c "$package" | awk '{ print $1, $6 }' | sed 's#^\(.*\) \./#\1 /#' >"$scratch/contents"
diff -u "$source/tests/install/package-contents.txt" "$scratch/contents" >"$scratch/contents.diff" ||
  fail "package files differ from package-contents.txt: $(cat "$scratch/contents.diff")"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libstdc++6 libncursesw6; do
  case ", $depends" in *", $library "*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

lintian --fail-on error,warning "$package" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v '^running with root' "$scratch/lintian.log")"

root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root() {
  $as_root dpkg --root="$root" --log=/dev/null --force-not-root --force-depends \
    --force-script-chrootless "$@" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; return 1; }
}
dpkg_root -i "$package" || fail "dpkg -i into the scratch root"
status=$(dpkg-query --root="$root" -W -f='${Status} ${Version}' korvanix 2>&1)
[ "$status" = "install ok installed $version" ] || fail "after dpkg -i: $status"
cp -r "$root/usr/share/korvanix/demo-board" "$scratch/board"
(cd "$scratch/board/board" && vantrel="$scratch/board/host" "$root/usr/bin/korvanix" </dev/null) \
  >"$scratch/run.log" 2>&1 || fail "the package's korvanix failed: $(cat "$scratch/run.log")"
[ -s "$scratch/board/board/KORVANIX.000" ] || fail "the package's korvanix made no KORVANIX.000"
for example in "$root/usr/share/korvanix/schedule/korvanix.service" "$root/usr/share/doc/korvanix/examples/korvanix.service"; do
  grep -qx 'ExecStart=/usr/bin/korvanix' "$example" || fail "$example does not run /usr/bin/korvanix"
done
grep -rl "$scratch" "$root/usr" && fail "the package names the directory it was made in"

dpkg_root -r korvanix || fail "dpkg -r in the scratch root"
left=$(find "$root" -path "$root/var" -prune -o -print | sed "s#^$root##" | grep . )
[ -z "$left" ] || fail "dpkg -r leaves: $left"
dpkg-query --root="$root" -W -f='${Status}' korvanix 2>/dev/null | grep -q 'installed$' &&
  fail "dpkg -r left korvanix installed"

exit $((failures > 0))
