#!/usr/bin/env python3
"""Writes the raw file and conversion table of the road example into examples/road/.

One night of UBV photometry with the TUG 0.4-m photometer (observatory 66),
20/21 September 2015, made up from the objects, colour coefficients and
variable star of the ubv example (examples/make_example.py): the TUG.CON
codes 0 to 9 stand for six standard and extinction stars, the two comparison
stars, the variable and the check star.  Every measurement line holds three
counts of one filter, each integrated over TINT seconds; a sky line of the
same filter follows each star line.  Run from the top of the repository:

    python3 examples/road/make_road.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import make_example as ex  # noqa: E402

# TUG, as in the observatory record that tugimport writes (zone correction 0).
ex.LATITUDE = (36 + 51 / 60) * 0.01745329251
ex.LONGITUDE = 2.02222222 / 24
DATE = (20, 9, 2015)
K = (0.161, 0.262, 0.474)       # first-order extinction of V, B, U
G0 = (5.704, 5.353, 6.605)      # zero points of V, B, U
TINT = 2.0                      # seconds of one count
SKY = (3.1, 2.6, 0.95)          # sky count rates of V, B, U
CODES = [1, 2, 3, 4, 9, 11, 21, 22, 23, 24]  # running number of raw code 0..9
# The colour coefficients of the ubv example without its second-order term:
# road.ctl gives korta the same ones.
ex.H_TRUE[11] = 0.0

OUT = os.path.dirname(os.path.abspath(__file__))


def schedule():
    """Objects and UT clock times: standards at rising and setting air
    masses, and runs on the variable with its comparisons."""
    field = [21, 23, 24, 21, 23, 22, 23, 21]
    standards = [1, 9, 2, 3, 11, 4]
    plan, t, turn = [], 18.0, 0
    while t < 26.0:
        group = field if turn % 3 == 2 else standards
        for n in group:
            plan.append((n, t))
            t += 0.08
        turn += 1
    return plan


def clock(hours):
    hours %= 24
    h = int(hours)
    m = int((hours - h) * 60)
    s = int(((hours - h) * 60 - m) * 60)
    return h, m, s


def main():
    rnd = random.Random(20150920)
    objects = {o[0]: o for o in ex.OBJECTS}
    geo = ex.gjd(*DATE)
    dat = (geo - 2415020.3135) / 365.24219
    lines = [":TUG 0.4-m UBV, night of 20/21 September 2015, road example"]
    for n, ut in schedule():
        a, d = ex.position(objects[n], dat)
        jd = geo + ut / 24
        x = ex.air_mass(a, d, jd)
        if x is None or x > 2.7:
            continue
        mags = ex.instrumental(objects[n], jd, x, K, G0, rnd)
        code = CODES.index(n)
        for j, letter in enumerate("VBU"):
            end = ut + (j * 2 * 3 * TINT + 3 * TINT) / 3600
            rate = 10 ** ((21.0 - mags[j]) / 2.5) / 10 + SKY[j]
            counts = [round(rate * TINT * (1 + rnd.gauss(0, 0.003))) for _ in range(3)]
            h, m, s = clock(end)
            lines.append(f"*{code}  {letter}" + "".join(f"{c:5d}" for c in counts) + f" {h:2d} {m:2d} {s:2d}")
            sky = [round(SKY[j] * TINT * 10 * (1 + rnd.gauss(0, 0.02))) / 10 for _ in range(3)]
            h, m, s = clock(end + 3 * TINT / 3600)
            lines.append(f"*S  {letter}" + "".join(f"{c:5.0f}" for c in sky) + f" {h:2d} {m:2d} {s:2d}")
    with open(os.path.join(OUT, "tug.raw"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(OUT, "TUG.CON"), "w") as f:
        f.write(" ".join(str(c) for c in CODES) + "\n")


if __name__ == "__main__":
    main()
