#!/usr/bin/env python3
"""Peak resident memory of korvanix and korvacfg on the inputs that once grew it without end.

Usage: measure-memory.py KORVANIX KORVACFG SCRATCH

Every input is made in SCRATCH as a sparse file (its long runs of NUL bytes are holes), so the
2 GiB log costs no disk. Each program runs once per input under GNU time, which gives its wall
clock and peak resident memory: a program started by this script directly would count the
script's own memory, which its child shares until the exec. Prints one line per input.
"""

import fcntl
import os
import pty
import shutil
import struct
import sys
import termios

MIB = 1024 * 1024


def config_text(list_mode, conferences, long_line_bytes=0):
    """KORVANIX.CFG as the manager writes it; its MAKE_LOG line runs on for long_line_bytes NULs
    (returned apart, as the size of the hole that follows the first part)."""
    head = ";This is the Config File for Quintor V.`s Korvanix\r\n\r\nMAKE_LOG =%d" % list_mode
    tail = "\r\n\r\nBEG_CON  =Beginning of the CONFS-Setup\r\n"
    for number in conferences:
        tail += "CON_NUM  =%d\r\nCON_NAM  =Conference %d\r\n" % (number, number)
    tail += ("END_CON  =Ending of the CONFS-Setup\r\n\r\nBEG_PRE  =Beginning of the PREFiLE-Setup\r\n"
             "END_PRE  =Ending of the PREFiLE-Setup\r\n\r\nBEG_LOG  =Beginning of the LOGFiLE-Setup\r\n"
             "END_LOG  =Ending of the LOGFiLE-Setup\r\n\r\nDo NOT alter this File by HAND !!!!\r\n")
    return [(head.encode(), long_line_bytes), (tail.encode(), 0)]


def write_sparse(path, pieces):
    """Writes each (bytes, hole) piece: the bytes, then a hole of that many NUL bytes."""
    with open(path, "wb") as out:
        for data, hole in pieces:
            out.write(data)
            if hole:
                out.seek(hole, os.SEEK_CUR)
        out.truncate()


def upload_line(minute, conference, name=b"FILE.ZIP", name_hole=0):
    head = b"U 96-03-01 %02d:%02d #1 Juno Pike up " % (minute // 60 % 24, minute % 60)
    return [(head + name, name_hole), (b" conf:%d 1234b\r\n" % conference, 0)]


def make_board(root, config_pieces, log_pieces):
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "board"))
    os.makedirs(os.path.join(root, "host"))
    open(os.path.join(root, "host", "QORLIND.CF0"), "wb").close()
    write_sparse(os.path.join(root, "board", "KORVANIX.CFG"), config_pieces)
    write_sparse(os.path.join(root, "host", "UDLOG0.TXT"), log_pieces)


def environment(root):
    env = {k: v for k, v in os.environ.items() if k.lower() != "vantrel"}
    env["vantrel"] = os.path.join(root, "host")
    return env


def timed(program, root):
    """The command that runs `program` under GNU time, and the file where its figures go."""
    figures = os.path.join(root, "time")
    return ["/usr/bin/time", "-o", figures, "-f", "%e %M %x", program], figures


def figures_of(path):
    seconds, peak, code = open(path).read().split()
    return float(seconds), int(peak), int(code)


def run_generator(korvanix, root):
    command, figures = timed(korvanix, root)
    pid = os.fork()
    if pid == 0:
        os.chdir(os.path.join(root, "board"))
        null = os.open(os.devnull, os.O_RDWR)
        for descriptor in (0, 1, 2):
            os.dup2(null, descriptor)
        os.execve(command[0], command, environment(root))
    os.waitpid(pid, 0)
    return figures_of(figures)


def run_manager(korvacfg, root):
    """korvacfg on an 80x25 pseudo terminal: waits for the main screen, then types X."""
    command, figures = timed(korvacfg, root)
    pid, terminal = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(os.path.join(root, "board"))
        env = environment(root)
        env.update({"TERM": "xterm", "LC_ALL": "C.UTF-8"})
        os.execve(command[0], command, env)
    drawn = b""
    typed = False
    while True:
        try:
            chunk = os.read(terminal, 65536)
        except OSError:
            break
        if not chunk:
            break
        drawn += chunk
        if not typed and b"YOUR WiSH iS MY COMMAND" in drawn:
            os.write(terminal, b"X")
            typed = True
    os.waitpid(pid, 0)
    os.close(terminal)
    return figures_of(figures)


def main():
    korvanix, korvacfg, scratch = sys.argv[1:4]
    root = os.path.join(scratch, "board")
    small_config = config_text(3, [5, 12])
    lists_config = config_text(3, range(1, 201))
    # The hole that makes conference 200's upload lines 65,536 bytes long, the longest kept.
    head, tail = (data for data, _ in upload_line(0, 200, b""))
    longest_name = 65536 - len(head) - (len(tail) - 2)
    cases = [
        ("korvanix", "one upload line of 200 MiB", small_config,
         upload_line(1, 5) + upload_line(2, 5, b"", 200 * MIB) + upload_line(3, 12)),
        ("korvanix", "2 GiB of NUL bytes, no line end", small_config, [(b"", 2048 * MIB)]),
        ("korvanix", "KORVANIX.CFG of 100 MB, one line", config_text(3, [5, 12], 100 * 1000 * 1000),
         upload_line(1, 5)),
        ("korvanix", "201 lists of ten 64 KiB uploads", lists_config,
         [piece for number in range(1, 201) for minute in range(10)
          for piece in upload_line(minute, number, b"", longest_name)]),
        ("korvacfg", "KORVANIX.CFG of 100 MB, one line", config_text(3, [5, 12], 100 * 1000 * 1000),
         upload_line(1, 5)),
    ]
    for program, what, config_pieces, log_pieces in cases:
        make_board(root, config_pieces, log_pieces)
        log_size = os.path.getsize(os.path.join(root, "host", "UDLOG0.TXT"))
        config_size = os.path.getsize(os.path.join(root, "board", "KORVANIX.CFG"))
        if program == "korvanix":
            seconds, peak, code = run_generator(korvanix, root)
        else:
            seconds, peak, code = run_manager(korvacfg, root)
        print("%-9s %-34s log %11d B  cfg %10d B  %6.2f s  peak %6d KiB (%.1f MiB)  exit %d"
              % (program, what, log_size, config_size, seconds, peak, peak / 1024, code))
    shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
