#!/usr/bin/env python3
"""Writes the seed corpus of one fuzz target from the package's own files:
the example night, its table, control records and archives, and the
edit-descriptor lists of the programs' sources.
Usage: seeds.py <source tree> <target> <directory>"""
import hashlib
import pathlib
import re
import struct
import sys

root = pathlib.Path(sys.argv[1])
target = sys.argv[2]
out = pathlib.Path(sys.argv[3])
out.mkdir(parents=True, exist_ok=True)
ubv = root / "examples" / "ubv"


def text(p):
    return (ubv / p).read_bytes()


def put(data):
    (out / hashlib.sha1(data).hexdigest()).write_bytes(data)


def lists():
    """The one-line edit-descriptor lists written in the sources."""
    found = set()
    for src in root.glob("*/*.cpp"):
        for m in re.finditer(r'Format [A-Za-z0-9_]*\(\s*"((?:[^"\\]|\\.)*)"\)', src.read_text()):
            found.add(m.group(1).encode())
    return sorted(found)


lines = text("ubv.dat").splitlines(True) + text("ubv.tab").splitlines(True)
lines += text("ubv.ctl").splitlines(True) + text("expected/ubv.sky").splitlines(True)[:4]
values = [struct.pack("<d", v) for v in (0.0, 1.5, -123.456, 1e10, 3.426, -0.0005, 57276.2867, 1e-5, 9.99995)]
values += [struct.pack("<q", v) for v in (0, 7, -1, 123456, 2**31, -999999)]

if target in ("read_format", "write_format"):
    for k, f in enumerate(lists()):
        choice = bytes([k % 256])
        if target == "read_format":
            put(choice + f + b"\n" + b"".join(lines[k % len(lines):k % len(lines) + 3]))
        else:
            put(choice + f + b"\n" + b"".join(values[k % 7:k % 7 + 8]))
elif target == "read_free":
    for c in range(8):
        for p in ("expected/ubv.sky", "expected/ubv.dif", "ubv.dat"):
            put(bytes([c]) + b"".join(text(p).splitlines(True)[:6]))
elif target == "korta_control":
    put(b"".join(text("ubv.ctl").splitlines(True)[7:]))
elif target == "korta_night":
    put(text("ubv.dat"))
elif target == "korta_table":
    put(text("ubv.tab"))
elif target == "mirdalen":
    for c in range(4):
        put(bytes([c]) + text("expected/ubv.sky"))
        put(bytes([c]) + text("expected/ubv.dif"))
    put(bytes([0]) + text("expected/ubv.sky") + b"\f" + text("expected/ubv.sky"))
elif target == "trevolin":
    for c in range(2):
        put(bytes([c]) + text("expected/ubv.sky"))
        put(bytes([c]) + text("expected/ubv.dif"))
        put(bytes([c]) + text("expected/ubv.sky").replace(b" ", b"  ", 40))
else:
    sys.exit("no seeds for " + target)
