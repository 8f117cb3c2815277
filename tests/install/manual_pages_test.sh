#!/bin/sh
# Every manual page given passes groff's strictest warnings without a word and renders with man:
# its NAME line is what whatis shows, and the rendered page starts with that name.
set -u
failures=0
fail() {
  printf 'FAIL %s: %s\n' "$1" "$2"
  failures=$((failures + 1))
}
for tool in groff man lexgrog; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-packages.sh"; exit 1; }
done
[ $# -gt 0 ] || { echo "no manual pages given"; exit 1; }
errors=$(mktemp "${TMPDIR:-/tmp}/manual-pages.XXXXXX")
trap 'rm -f "$errors"' EXIT

for page in "$@"; do
  name=$(basename "$page" .1)
  warnings=$(groff -man -ww -z "$page" 2>&1) || fail "$page" "groff failed"
  [ -z "$warnings" ] || fail "$page" "groff says: $warnings"

  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>"$errors") || fail "$page" "man failed"
  [ -s "$errors" ] && fail "$page" "man says: $(cat "$errors")"
  upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
  printf '%s\n' "$rendered" | head -n 1 | grep -q "^$upper(1) " || fail "$page" "no $upper(1) header"
  for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT FILES 'EXIT STATUS' EXAMPLES; do
    printf '%s\n' "$rendered" | grep -qx "$section" || fail "$page" "no $section section"
  done

  lexgrog "$page" | grep -q "\"$name - " || fail "$page" "whatis cannot read the NAME line"
done
exit $((failures > 0))
