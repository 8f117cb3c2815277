#!/bin/sh
# korvaview's memory stays bounded whatever the files: in each form it shows, under an address
# space of 32 MiB, 200,000 short coloured lines (5 MB, whose rows once all stayed in memory, some
# 250 MB of them) and a colour sequence of 40 MB (larger than the whole address space), and
# writes exactly what they give. The limit stands for a small fixed bound: the program with its
# libraries, its read window and its output buffer take less than 16 MiB of it.
# Arguments: the built korvaview.
set -u
korvaview=$1
command -v python3 >/dev/null || { echo "missing python3: run scripts/install-packages.sh --tests"; exit 1; }
. "$(dirname "$0")/../support/script_checks.sh"
make_scratch korvaview-memory
cd "$scratch" || exit 1
address_space_kib=32768

python3 - <<'PYTHON'
lines = 200000
parameters = b"1;" * 20000000
with open("LINES.ANS", "wb") as out:
    out.write(b"\x1b[1;33mHello world line\r\n" * lines)
with open("LONG.ANS", "wb") as out:
    out.write(b"\x1b[" + parameters + b"33mX\r\n\x1aSAUCE")
with open("expected-terminal", "wb") as out:
    out.write(b"\x1b[0;93mHello world line\x1b[0m\n" * lines + b"\x1b[0;93mX\x1b[0m\n")
with open("expected-text", "wb") as out:
    out.write(b"Hello world line\n" * lines + b"X\n")
with open("expected-screen", "wb") as out:
    out.write(b"Hello world line\n" * 23 + b"X\n\n")
with open("expected-raw", "wb") as out:
    out.write(b"\x1b[1;33mHello world line\n" * lines + b"\x1b[" + parameters + b"33mX\n\x1b[0m")
PYTHON

# show FORM...: korvaview in FORM on both files, within the address space, into out-FORM.
show() {
  name=$(echo "$*" | tr -d ' -')
  (ulimit -v "$address_space_kib" && exec "$korvaview" "$@" LINES.ANS LONG.ANS) \
    >"out-${name:-terminal}" 2>err || fail "korvaview $*: exit code $?: $(cat err)"
}

show
cmp -s out-terminal expected-terminal || fail "terminal preview differs from the expected rows"
show --text
cmp -s out-text expected-text || fail "--text differs from the expected rows"
show --raw
cmp -s out-raw expected-raw || fail "--raw differs from the bytes passed on"
show --screen --text
cmp -s out-screentext expected-screen ||
  fail "--screen --text is not the last 23 lines, the X and the empty prompt row"
show --html --ice
[ "$(grep -c '^<span class="f11">Hello world line</span>$' out-htmlice)" -eq 200000 ] ||
  fail "--html does not hold every line in its colours"
[ "$(tail -n 4 out-htmlice)" = "$(printf '<span class="f11">X</span>\n</pre>\n</body>\n</html>')" ] ||
  fail "--html does not end with the X and the page's end"

exit $((failures > 0))
