#!/usr/bin/env python3
"""The cells of a caller's screen as peers that we did not write show them, for the tmux and
Chromium tests: what to feed tmux, and a comparison of korvaview's output, cell by cell, with
tmux's capture-pane -p -e or with what Chromium computed for the page.

  screen_cells.py tmux-input FILE...      the files' bytes for tmux, on standard output
  screen_cells.py compare-tmux KORVAVIEW_OUTPUT CAPTURE
  screen_cells.py compare-page KORVAVIEW_OUTPUT CHROMIUM_DOM

A cell is (glyph, foreground 0-7, background 0-15, bright, blink); blanks are compared by their
background alone, since their foreground cannot be seen. Exit status 1 names each difference.
"""
import html
import json
import re
import sys

# The glyphs of code page 437's control range; the rest is Python's own cp437 codec.
CONTROL_GLYPHS = (" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")
SEQUENCE = re.compile(rb"\x1b\[[\x30-\x3f]*[\x20-\x2f]*[\x40-\x7e]")
ACTED_ON = b"\r\n\b\t"
BLANKS = (" ", "\u00a0")

# Where tmux is not the DOS caller's terminal, and what the comparison does about it:
#
# | DOS caller's terminal                     | tmux                          | here                 |
# |-------------------------------------------|-------------------------------|----------------------|
# | ESC[2J puts the cursor in row 1, column 1 | leaves the cursor where it is | ESC[H fed after it   |
# | LF goes down, CR to column 1, each alone  | the pane's tty adds CR to LF  | the pane runs -opost |
# | reverse and concealed make the cell's     | kept as attributes (7, 8)     | applied when reading |
# | colours (bright stays with the foreground)|                               | the capture          |
# | erased cells at a row's end keep the      | left out of capture-pane      | model's extra cells  |
# | current background                        |                               | must be blanks       |
# | ESC[2J keeps every drawn row, empty ones  | keeps rows up to the last one | the art files clear  |
# | at the end too                            | with something on it          | after a drawn row    |
# | blink as a bright background (iCE)        | has no iCE colours            | not compared         |
# | codes outside 0 1 5 7 8 22 25 27 30-49    | knows more (90-97, 38;5;N)    | not in the art files |


def glyph(byte):
    if byte < 0x20:
        return CONTROL_GLYPHS[byte]
    if byte == 0x7F:
        return "⌂"
    return bytes([byte]).decode("cp437")


def tmux_input(contents):
    out = bytearray()
    text = contents.split(b"\x1a")[0]
    i = 0
    while i < len(text):
        match = SEQUENCE.match(text, i)
        if match:
            out += match.group()
            if match.group() == b"\x1b[2J":
                out += b"\x1b[H"
            i = match.end()
        elif text[i] in ACTED_ON:
            out.append(text[i])
            i += 1
        else:
            out += glyph(text[i]).encode()
            i += 1
    return bytes(out)


class Style:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.blink, self.reverse, self.hidden = 7, 0, False, False, False, False

    def apply(self, parameters):
        for code in [int(c) if c else 0 for c in parameters.split(";")]:
            if code == 0:
                self.reset()
            elif code in (1, 22):
                self.bold = code == 1
            elif code in (5, 25):
                self.blink = code == 5
            elif code in (7, 27):
                self.reverse = code == 7
            elif code in (8, 28):
                self.hidden = code == 8
            elif 30 <= code <= 37:
                self.fg = code - 30
            elif 90 <= code <= 97:
                self.fg, self.bold = code - 90, True
            elif code == 39:
                self.fg = 7
            elif 40 <= code <= 47:
                self.bg = code - 40
            elif 100 <= code <= 107:
                self.bg = code - 100 + 8
            elif code == 49:
                self.bg = 0
            else:
                raise ValueError("colour code %d in %r" % (code, parameters))

    def cell(self, character):
        fg, bg, bright = self.fg, self.bg, self.bold
        if self.reverse:
            fg, bg = bg, fg
        if self.hidden:
            fg, bright = bg, False
        return (character, fg, bg, bright, self.blink)


def terminal_cells(text):
    """The rows of UTF-8 text with colour sequences, the colours running on from row to row as
    capture-pane writes them."""
    style = Style()
    rows = []
    for line in text.split("\n"):
        row = []
        for part in re.split("(\x1b\\[[0-9;]*m)", line):
            if part.startswith("\x1b["):
                style.apply(part[2:-1])
            else:
                row += [style.cell(c) for c in part]
        rows.append(row)
    return trimmed(rows)


def trimmed(rows):
    while rows and all(c[0] in BLANKS and c[2] == 0 for c in rows[-1]):
        rows.pop()
    return rows


def same(expected, actual):
    if expected[0] in BLANKS and actual[0] in BLANKS:
        return expected[2] == actual[2]
    return expected == actual


def compare(expected_rows, actual_rows, missing_cells_are_erased):
    """The differences, each a line. With `missing_cells_are_erased` the actual rows may end
    early, and leave out rows at the end, where the expected cells are blanks."""
    differences = []
    if len(actual_rows) > len(expected_rows) or (
            len(actual_rows) < len(expected_rows) and not missing_cells_are_erased):
        differences.append("%d rows, not %d" % (len(actual_rows), len(expected_rows)))
    blank = (" ", 7, 0, False, False)
    for number, expected in enumerate(expected_rows, 1):
        actual = actual_rows[number - 1] if number <= len(actual_rows) else []
        for column in range(max(len(expected), len(actual))):
            want = expected[column] if column < len(expected) else blank
            got = actual[column] if column < len(actual) else None
            if got is None and missing_cells_are_erased and want[0] in BLANKS:
                continue
            if not same(want, got or blank):
                differences.append("row %d column %d: %r, not %r" % (number, column + 1, got, want))
    return differences


def read(name):
    with open(name, encoding="utf-8") as stream:
        return stream.read()


def page_cells(dom):
    """The cells that Chromium computed for the page: the JSON that the test's script put on the
    first line of the page's body, each cell [character, color, background-color,
    animation-name]."""
    found = re.search(r"<body>\n(.*?)\n", dom, re.S)
    colours = {}
    for number, value in enumerate(["#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa",
                                    "#aa00aa", "#00aaaa", "#aaaaaa", "#555555", "#ff5555",
                                    "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff",
                                    "#ffffff"]):
        colours["rgb(%d, %d, %d)" % tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))] = number
    colours["rgba(0, 0, 0, 0)"] = 0
    rows = []
    for row in json.loads(html.unescape(found.group(1))):
        cells = []
        for character, colour, background, animation in row:
            fg = colours[colour]
            cells.append((character, fg % 8, colours[background], fg >= 8, animation == "blink"))
        rows.append(cells)
    return trimmed(rows)


def main(arguments):
    if arguments[0] == "tmux-input":
        for name in arguments[1:]:
            with open(name, "rb") as stream:
                sys.stdout.buffer.write(tmux_input(stream.read()))
        return 0
    expected = terminal_cells(read(arguments[1]))
    if arguments[0] == "compare-tmux":
        differences = compare(expected, terminal_cells(read(arguments[2])), True)
    else:
        differences = compare(expected, page_cells(read(arguments[2])), False)
    for line in differences[:20]:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
