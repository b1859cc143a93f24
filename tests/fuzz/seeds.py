#!/usr/bin/env python3
"""Writes the seed corpus of one fuzz target from the package's own files:
the example night, its table, control records and archives, and the
edit-descriptor lists of the programs' sources.
Usage: seeds.py <source tree> <target> <directory> [mirdalen binary]"""
import hashlib
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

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


def nights(pattern):
    """Files of the importers' test nights."""
    return sorted((root / "tests" / "importers").glob("*/night/" + pattern))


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
    # The control records after their head: the example's, the importers'
    # nights' and the blocks deckconvert writes.
    for ctl in [ubv / "ubv.ctl", root / "examples" / "eso" / "eso.ctl"] + nights("*.ctl"):
        lines = ctl.read_bytes().splitlines(True)
        flags = lines[0][:6].split()
        put(b"".join(lines[4 + sum(f != b"0" for f in flags):]))
    # (The target refuses any "/": the labels of deckconvert's night names lose theirs.)
    put((root / "tests" / "importers" / "deckconvert" / "twonights" / "expected" / "ctl").read_bytes().replace(b"/", b" "))
elif target == "korta_night":
    # Nights of every record layout: the example's and the importers'.
    for night in [ubv / "ubv.dat", root / "examples" / "eso" / "expected" / "eso.dat"] + nights("expected.dat"):
        put(night.read_bytes())
    put((root / "tests" / "importers" / "deckconvert" / "twonights" / "expected" / "night").read_bytes())
elif target == "korta_table":
    for table in [ubv / "ubv.tab", root / "examples" / "eso" / "eso.tab"] + nights("*.tab"):
        put(table.read_bytes())
    put((root / "tests" / "importers" / "deckconvert" / "twonights" / "objects").read_bytes())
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
elif target == "nirvo_control":
    put(text("ubv.nir"))
    put((root / "tests" / "fuzz" / "every-task.nir").read_bytes())
elif target == "nirvo_archive":
    # The example's archives sorted by mirdalen.
    for archive in ("ubv.sky", "ubv.dif"):
        with tempfile.TemporaryDirectory() as d:
            for f in ("ubv.tab", "expected/" + archive):
                pathlib.Path(d, pathlib.Path(f).name).write_bytes(text(f))
            subprocess.run([os.path.abspath(sys.argv[4])], cwd=d, input=("3\nubv.tab\n%s\nubv.srt\n0\n" % archive).encode(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
            put(pathlib.Path(d, "ubv.srt").read_bytes())
elif target == "esoimport":
    for c in range(4):
        put(bytes([c]) + (root / "examples" / "eso" / "eso.raw").read_bytes())
elif target == "spmimport":
    # Both releases' layouts, as the importer's tests write them.
    night = [(3, 15, 58, 12, "*", 1, 10, "12345."), (3, 16, 20, 12, "*", 2, 10, "54321"),
             (3, 17, 0, -12, "B", 2, 10, "1000"), (3, 17, 20, -12, "B", 1, 10, "2000"),
             (3, 20, 0, 15, "*", 3, 20, "200000"), (3, 20, 30, 15, "*", 2, 20, "150000")]
    dash = "%8s%02d%02d%02d%6s%4d%4s%c%21s%2d%4s%3d%10s%7s"
    other = "%8s%02d%02d%02d%6s%4d%4s%c%20s%2d%4s%3d%10s%7s"
    single = "%8s%02d%02d%02d%5s%4d%3s%c%17s%2d%4s%3d%10s%7s"
    raw3 = ["c San Pedro Martir 0.84-m, 5/6 March 1998"]
    raw1 = ["C San Pedro Martir 0.84-m, 5/6 March 1998"]
    for k, (h, m, s, n, flag, f, t, counts) in enumerate(night):
        raw3.append((dash if k % 2 == 0 else other) % (" 1998 03", h, m, s, "", n, "", flag,
                    "        -            " if k % 2 == 0 else "        +           ", f, "", t, counts,
                    " -0.012" if k % 2 == 0 else "  1.234"))
        raw1.append(single % (" 1998 03", h, m, s, "", n, "", flag, "", f, "", t, counts, "  1.234"))
    for c in range(4):
        put(bytes([c]) + ("\n".join(raw1 if c & 1 else raw3) + "\n").encode())
elif target == "tugimport":
    put(b"\0" + (root / "tests" / "importers" / "tugimport" / "night" / "tug.raw").read_bytes())
elif target in ("danimport", "xlimport"):
    put(b"\0" + (root / "tests" / "importers" / target / "night" / (target[:-6] + ".raw")).read_bytes())
elif target == "deckconvert":
    put(b"\0" + (root / "tests" / "importers" / "deckconvert" / "twonights" / "deck").read_bytes())
else:
    sys.exit("no seeds for " + target)
