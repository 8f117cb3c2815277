#!/usr/bin/env python3
"""Makes a benchmark board: a host directory with upload logs of LINES upload lines in total
(split over NODES logs UDLOG0.TXT, UDLOG1.TXT, ...), and a board directory whose KORVANIX.CFG
names 200 conferences in list mode 3 and, with more than one node, every node log.

usage: make-bench-board.py DIRECTORY [LINES] [NODES]
"""
import os
import random
import sys

directory = sys.argv[1]
lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
nodes = int(sys.argv[3]) if len(sys.argv) > 3 else 1

host = os.path.join(directory, "host")
board = os.path.join(directory, "board")
os.makedirs(host, exist_ok=True)
os.makedirs(board, exist_ok=True)

random.seed(1)
first = ["Marla", "Dex", "Ollie", "Juno", "Anneke", "Tomasz", "Ravenna", "Grim", "Sid", "Kai"]
last = ["Quintana", "Holloway", "Brandt", "Pike", "de Vries", "Wierzbicki", "Stone", "Lock"]
uploaders = [f"{f} {l}" for f in first for l in last]
files = [f"FILE{n:04d}.ZIP" for n in range(5000)]

logs = [open(os.path.join(host, f"UDLOG{node}.TXT"), "w", newline="", encoding="latin-1")
        for node in range(nodes)]
minute = 0
for index in range(lines):
    minute += random.randint(0, 3)
    day, rest = divmod(minute, 24 * 60)
    hour, mm = divmod(rest, 60)
    month, dd = divmod(day, 28)
    stamp = f"{96 + month // 12 % 4:02d}-{month % 12 + 1:02d}-{dd + 1:02d} {hour:02d}:{mm:02d}"
    node = random.randrange(nodes)
    conference = random.randint(1, 200)
    logs[node].write(f"U {stamp} #{node + 1} {random.choice(uploaders)} up "
                     f"{random.choice(files)} conf:{conference} {random.randint(1000, 2000000)}b "
                     f"28800bps\r\n")
for log in logs:
    log.close()

config = [";This is the Config File for Quintor V.`s Korvanix", "", "MAKE_LOG =3", "",
          "BEG_CON  =Beginning of the CONFS-Setup"]
for number in range(1, 201):
    config += [f"CON_NUM  ={number}", f"CON_NAM  =Conference {number}"[:23]]
config += ["END_CON  =Ending of the CONFS-Setup", "", "BEG_PRE  =Beginning of the PREFiLE-Setup",
           "END_PRE  =Ending of the PREFiLE-Setup", "", "BEG_LOG  =Beginning of the LOGFiLE-Setup"]
if nodes > 1:
    config += [f"LOG_FiLE ={host}/UDLOG{node}.TXT" for node in range(nodes)]
config += ["END_LOG  =Ending of the LOGFiLE-Setup", "", "Do NOT alter this File by HAND !!!!"]
with open(os.path.join(board, "KORVANIX.CFG"), "w", newline="") as out:
    out.write("\r\n".join(config) + "\r\n")
