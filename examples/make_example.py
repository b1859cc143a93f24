#!/usr/bin/env python3
"""Writes the example set of the reduction program korta into examples/ubv/.

Three nights of UBV photometry at Hvar (observatory 1), made up from chosen
coefficients: standard stars, an extinction star, two comparison stars, a
variable star and a check star.  The counts of a photon-counting photometer
follow from each star's standard magnitudes through the nightly extinction
(zero points, first-order coefficients), the colour coefficients of the
instrument and its dead time, with a little noise, so that korta should
recover the coefficients below.  Run from the top of the repository:

    python3 examples/make_example.py
"""

import math
import os
import random

# Colour coefficients of the instrument (rows V, B, U: B-V term, U-B term,
# second-order term), the nightly extinction and zero points, dead time.
H_TRUE = {1: -0.035, 2: 0.008, 7: 0.062, 8: -0.004, 13: 0.015, 14: -0.060, 5: 0.0, 11: -0.030, 17: 0.0}
NIGHTS = [
    # date, first-order k' of V, B, U, zero points of V, B, U
    ((10, 9, 2015), (0.152, 0.251, 0.462), (4.204, 3.853, 5.105)),
    ((11, 9, 2015), (0.171, 0.279, 0.503), (4.196, 3.861, 5.118)),
    ((14, 9, 2015), (0.138, 0.236, 0.441), (4.211, 3.848, 5.097)),
]
DTK = 3.0e-07     # dead-time coefficient per integration time
TINT = 10.0       # integration time, seconds
SKY = (310.0, 260.0, 95.0)
NOISE = 0.004     # mag
OBSERVERS = (1, 2, 0)

# Hvar, as in the observatory table of korta.
LATITUDE = 0.753982
LONGITUDE = 0.04568055
ZONE = -1.0

# Running number, type, RA (h m s), Dec (d m s), V, B-V, U-B, HD, name.
OBJECTS = [
    (1, 7, (18, 36, 56), (38, 47, 1), 3.430, 0.000, -0.010, 172167, "STAN A"),
    (2, 7, (19, 50, 47), (8, 52, 6), 4.170, 0.220, 0.090, 187642, "STAN B"),
    (3, 7, (20, 41, 25), (45, 16, 49), 4.650, 0.090, -0.230, 197345, "STAN C"),
    (4, 7, (21, 31, 33), (-5, 34, 16), 6.310, 0.830, 0.510, 204867, "STAN D"),
    (5, 7, (22, 5, 47), (-0, 19, 11), 6.350, 0.980, 0.730, 209750, "STAN E"),
    (6, 7, (23, 4, 45), (15, 12, 19), 5.890, -0.040, -0.020, 218045, "STAN F"),
    (7, 7, (0, 8, 23), (29, 5, 26), 5.460, -0.110, -0.460, 358, "STAN G"),
    (8, 7, (1, 9, 43), (35, 37, 14), 5.460, 1.580, 1.960, 6860, "STAN H"),
    (9, 7, (19, 30, 43), (27, 57, 35), 6.480, 1.130, 0.620, 183912, "STAN I"),
    (10, 7, (2, 3, 54), (42, 19, 47), 5.660, 1.370, 1.580, 12533, "STAN J"),
    (11, 4, (21, 44, 11), (9, 52, 30), 5.790, 1.530, 1.700, 206778, "EXT STAR"),
    (21, 2, (20, 54, 12), (44, 10, 35), 6.214, 0.412, 0.035, 199081, "COMP 1"),
    (22, 2, (20, 58, 40), (44, 32, 10), 6.852, 1.105, 0.962, 199478, "COMP 2"),
    (23, 1, (20, 56, 30), (44, 20, 5), 7.530, 0.640, 0.180, 199280, "VARIABLE"),
    (24, 3, (20, 55, 1), (44, 2, 48), 7.105, 0.525, 0.082, 199190, "CHECK STAR"),
]
VAR_PERIOD, VAR_EPOCH, VAR_AMPLITUDE = 0.734, 2457275.31, 0.28

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ubv")


def gjd(day, mon, iy):
    i, j = iy, mon
    if mon <= 2:
        i, j = i - 1, j + 12
    ia = int(i / 100)
    ib = int(ia / 4) - ia + 2
    return day + ib + math.trunc(365.25 * (i + 4716)) + math.trunc(30.6001 * (j + 1)) - 1524.5


def eps(rok):
    return 0.409319743 - 2.2711e-6 * rok


def radec(a, d, dat, eq):
    z = 0.00024368674107 + 1.07871e-9 * dat
    e = eps(eq)
    h = z * math.sin(e)
    r = dat - eq
    return a + r * (z * math.cos(e) + h * math.sin(a) * math.sin(d) / math.cos(d)), d + r * h * math.cos(a)


def air_mass(a, d, jd):
    s = (jd - 2433763.5) * 1.002737909 + 0.5949241
    hcas = (s - math.trunc(s) + LONGITUDE) * 6.2831853
    y = hcas - a
    uhel = y - 6.283185 * math.trunc(y / 6.283185)
    cosz = math.sin(d) * math.sin(LATITUDE) + math.cos(d) * math.cos(LATITUDE) * math.cos(uhel)
    if cosz <= 0.03:
        return None
    secz = 1 / cosz
    x = secz - 1
    return secz - ((0.0008083 * x + 0.002875) * x + 0.0018167) * x


NEGATIVE_ZERO = {5}  # declination degrees written as "-0"


def position(obj, dat):
    (h, m, s), (dg, dm, ds) = obj[2], obj[3]
    a = (h + m / 60 + s / 3600) * 0.26179939
    sign = -1 if obj[0] in NEGATIVE_ZERO or dg < 0 else 1
    d = sign * (abs(dg) + abs(dm) / 60 + abs(ds) / 3600) * 0.01745329251
    return radec(a, d, dat, 100.0)


def standard(obj, jd):
    v, bv, ub = obj[4], obj[5], obj[6]
    if obj[8] == "VARIABLE":
        phase = (jd - VAR_EPOCH) / VAR_PERIOD
        wave = math.sin(2 * math.pi * phase)
        v += VAR_AMPLITUDE * wave
        bv += 0.10 * wave
        ub += 0.06 * wave
    return v, bv, ub


def instrumental(obj, jd, x, k, g0, rnd):
    """Instrumental magnitudes V, B, U from the colour equations of korta."""
    v, bv, ub = standard(obj, jd)
    std = (v, v + bv, v + bv + ub)
    h = H_TRUE
    d1, d2 = k[1] - k[0], k[2] - k[1]
    e1, e2, e3 = x * d1, x * d1, x * d2
    colour = (
        h[1] * bv + h[2] * ub + h[5] * e1 * (bv + e1 / 2),
        h[7] * bv + h[8] * ub + h[11] * e2 * (bv + e2 / 2),
        h[13] * bv + h[14] * ub + h[17] * e3 * (ub + e3 / 2),
    )
    return [std[j] + colour[j] + g0[j] + k[j] * x + rnd.gauss(0, NOISE) for j in range(3)]


def raw_count(n):
    """Count as the photometer gives it: n = x exp(t n) solved for x."""
    return n * math.exp(-(DTK / TINT) * n)


def schedule(night):
    """Objects and local clock times of a night: standards at rising and
    setting air masses, and runs on the variable with its comparisons."""
    field = [21, 23, 24, 21, 23, 22, 23, 21]
    standards = [1, 9, 2, 3, 11, 4, 5, 6, 7, 8, 10]
    plan, t = [], 19.75 + 0.1 * night
    turn = 0
    while t < 28.4:
        if turn % 3 == 2:
            for n in field:
                plan.append((n, t))
                t += 0.07
        else:
            for n in standards[(turn * 2) % len(standards):] + standards[:(turn * 2) % len(standards)]:
                plan.append((n, t))
                t += 0.09
        turn += 1
    return plan


def table_record(obj):
    n, typ, (h, m, s), (dg, dm, ds), v, bv, ub, hd, name = obj
    deg = "  -0" if n in NEGATIVE_ZERO else f"{dg:4d}"
    return f"{n:3d}{typ:2d}2000.{h:3d}{m:3d}{s:3d}{deg}{dm:3d}{ds:3d}{v:7.3f}{bv:7.3f}{ub:7.3f}{0:7.3f}{hd:10d}{name:<12}"


def key_record(fields, label):
    return "".join(f"{k:5d}" for k in fields) + "".join(f"{o:3d}" for o in OBSERVERS) + " " + label


def main():
    rnd = random.Random(20150910)
    objects = {o[0]: o for o in OBJECTS}
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "ubv.tab"), "w") as f:
        for o in OBJECTS:
            f.write(table_record(o) + "\n")
        f.write("  0\n")
    nights = []
    for number, ((day, mon, year), k, g0) in enumerate(NIGHTS, 1):
        geo = gjd(day, mon, year)
        dat = (geo - 2415020.3135) / 365.24219
        lines = [f"Hvar 0.65 m, night {number}".ljust(40), "synthetic UBV photometry".ljust(40),
                 f"{day:2d}.{mon:3d}{year:5d} 3 1 0  0{0:10.5f}{0:10.5f}{TINT:10.5f}{0:10.5f}"]
        for n, local in schedule(number):
            hours = local if local < 24 else local - 24
            hh = int(hours)
            mm = int((hours - hh) * 60)
            ss = round(((hours - hh) * 60 - mm) * 60, 1)
            clock = hh + (24 if hh < 15 else 0) + mm / 60 + ss / 3600
            a, d = position(objects[n], dat)
            jd = geo + (clock + ZONE) / 24
            x = air_mass(a, d, jd)
            if x is None or x > 2.7:
                continue
            mags = instrumental(objects[n], jd, x, k, g0, rnd)
            sky = [s * (1 + rnd.gauss(0, 0.02)) for s in SKY]
            star = [10 ** ((21.0 - m) / 2.5) + s for m, s in zip(mags, sky)]
            counts = [round(raw_count(c)) for c in star] + [round(raw_count(s)) for s in sky]
            lines.append(f" {n:4d}{hh:3d}{mm:3d}{ss:9.1f}" + "".join(f"{c:9d}." for c in counts))
        lines.append("    0")
        nights.append(lines)
    with open(os.path.join(OUT, "ubv.dat"), "w") as f:
        for lines in nights:
            f.write("\n".join(lines) + "\n")
    h0 = {11: H_TRUE[11]}
    coef = [[h0.get(r + c, 0.0) for c in range(5)] for r in (1, 7, 13)]
    ctl = [" 1 1 1", "ubv.dat", "ubv.tab", "ubv.lst", "ubv.dif", "ubv.sky", "ubv.ext"]
    ctl.append(key_record([0, 1, 0, 0, 0, 0, -1, 1, 112, 0, 3, 1111], "HVAR 2015A"))
    ctl.append("".join(f"{c:10.5f}" for c in coef[0]) + f"{DTK:10.1E}")
    ctl += ["".join(f"{c:10.5f}" for c in row) for row in coef[1:]]
    ctl.append(key_record([0, 0, 0, 0, 0, 0, 0, 0, 112, 0, 0, 0], "HVAR 2015B"))
    ctl.append(key_record([0, 0, 0, 0, 0, 0, 0, 0, 112, 0, 0, 0], "HVAR 2015C"))
    ctl.append(key_record([5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], "END PASS"))
    with open(os.path.join(OUT, "ubv.ctl"), "w") as f:
        f.write("\n".join(ctl) + "\n")


if __name__ == "__main__":
    main()
