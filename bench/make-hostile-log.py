#!/usr/bin/env python3
"""Writes a hostile upload log to FILE, one of these KINDs:

  random   10^6 lines of random bytes (a quarter of them upload lines with random names,
           NUL and 0xFF bytes included), line ends CR LF, LF and CR in turn
  long     64 lines of 1 MiB each, half of them upload lines with a 1 MiB file name
  huge     one upload line whose file name is SIZE MiB long (default 64)
  nul      SIZE MiB of NUL bytes and no line end at all

usage: make-hostile-log.py KIND FILE [SIZE]
"""
import os
import random
import sys

kind, path = sys.argv[1], sys.argv[2]
size = int(sys.argv[3]) if len(sys.argv) > 3 else 64
MIB = 1024 * 1024
random.seed(4)


def text(count):
    """count random bytes, none of them a line end or the end-of-file mark"""
    return os.urandom(count).translate(bytes.maketrans(b"\r\n\x1a", b"\0\0\0"))


def upload_line(name, file_name):
    conference = random.choice([b"5", b"12", b"7", b"0", b"", b"999", b"05"])
    return (b"U 96-%02d-%02d %02d:%02d #1 " % (random.randint(1, 12), random.randint(1, 28),
                                              random.randrange(24), random.randrange(60))
            + name + b" up " + file_name + b" conf:" + conference + b" 1234b")


with open(path, "wb") as log:
    if kind == "random":
        ends = [b"\r\n", b"\n", b"\r"]
        for index in range(1_000_000):
            if index % 4 == 0:
                line = upload_line(text(random.randrange(30)), text(random.randrange(20)))
            else:
                line = text(random.randrange(100))
            log.write(line + ends[index % 3])
    elif kind == "long":
        for index in range(64):
            line = upload_line(b"Long Liner", text(MIB)) if index % 2 else text(MIB)
            log.write(line + b"\r\n")
    elif kind == "huge":
        log.write(upload_line(b"Huge Liner", b"H" * (size * MIB)) + b"\r\n")
    elif kind == "nul":
        for _ in range(size):
            log.write(b"\0" * MIB)
    else:
        sys.exit(__doc__)
