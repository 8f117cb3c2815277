#!/usr/bin/env python3
"""Whether the box lines of one row meet those of the next in a browser's screenshot of a page
of rows that each hold double vertical lines (U+2551) in light grey and a run of blanks on blue.

  box_lines.py SCREENSHOT.png

Every pixel column that a vertical line covers from the first row to the last must keep one
brightness all the way down: a pixel darker by more than 15 % is a gap between two rows, one
brighter by as much is the overlap of two rows' glyphs. The blue run must be blue from its first
row to its last, with no dark seam between rows. Exit status 1 names what is wrong; a page with
fewer than four such columns or without the blue run does not count as checked.
"""
import struct
import sys
import zlib
from collections import Counter

LIT = 10  # brighter than the black page in some channel
CORE = 100  # a column that a line covers more than partly (light grey is 170)
TOLERANCE = 0.15


def read_png(path):
    """The rows of an 8-bit, non-interlaced RGB or RGBA PNG as lists of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    position, compressed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: a PNG of a kind not read here" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, above, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up_left = above[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + above[x]) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + above[x]) // 2) & 0xFF
            elif kind == 4:
                guess = left + above[x] - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - above[x]), 1, above[x]),
                              (abs(guess - up_left), 2, up_left))[2]
                line[x] = (line[x] + nearest) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        above = line
    return rows


def is_blue(pixel):
    red, green, blue = pixel
    return blue > 150 and red < 20 and green < 20


def main(path):
    rows = read_png(path)
    height = len(rows)
    faults, lines, blue_columns = [], 0, 0
    for x in range(len(rows[0])):
        column = [row[x] for row in rows]
        blue = [y for y in range(height) if is_blue(column[y])]
        if len(blue) > height // 4:
            blue_columns += 1
            seams = [y for y in range(blue[0], blue[-1]) if not is_blue(column[y])]
            if seams:
                faults.append("column %d: the blue rows leave a seam at y %s" % (x, seams[:5]))
            continue
        brightness = [max(pixel) for pixel in column]
        lit = [y for y in range(height) if brightness[y] > LIT]
        if len(lit) < height // 4:
            continue
        usual = Counter(brightness[lit[0]:lit[-1] + 1]).most_common(1)[0][0]
        if usual < CORE:
            continue
        lines += 1
        for kind, odd in (("gap", lambda v: v < usual * (1 - TOLERANCE)),
                          ("overlap", lambda v: v > usual * (1 + TOLERANCE))):
            where = [y for y in range(lit[0], lit[-1] + 1) if odd(brightness[y])]
            if where:
                faults.append("column %d: a %s between rows at y %s (brightness %s, not %d)"
                              % (x, kind, where[:5], [brightness[y] for y in where[:5]], usual))
    if lines < 4 or blue_columns == 0:
        faults.append("the screenshot shows %d line columns and %d blue ones: not the page of lines"
                      % (lines, blue_columns))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
