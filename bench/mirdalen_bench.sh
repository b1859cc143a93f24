#!/usr/bin/env bash
# Times mirdalen beside GNU sort of the same file by HD number and reduced
# HJD, and reports the ratio, on two archives: 999,999 records of 2,000 stars
# in random order, and one star of 99,999 records (the most a star may have)
# whose reduced HJDs come in pairs of equal values.  The goal is a ratio of
# at most 1.5 for each.
# Usage: bench/mirdalen_bench.sh [path of the mirdalen binary]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mirdalen=$(realpath "${1:-$here/build/archtools/mirdalen}")
source "$here/bench/scratch.sh"

# The table of objects (three-digit layout).
source "$here/bench/objects.sh"

# All-sky archives of three passbands.
awk 'BEGIN {
    srand(20160421)
    for (k = 1; k <= 999999; k++) {
        hd = 1000 + 37 * (1 + int(rand() * 2000))
        printf "%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d\n",
               hd, 45000 + rand() * 15000, 1002003, 10110, 8 + rand(), 0.5, 0.1, 1.2, 0, 0
    }
}' > many
awk 'BEGIN {
    for (k = 1; k <= 99999; k++)
        printf "%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d\n",
               1037, 50000 + int(k / 2) * 0.01, 1002003, 10110, 8 + k % 7 * 0.001, 0.5, 0.1, 1.2, 0, 0
}' > one

# One archive: mirdalen's time, sort's time and their ratio.
compare() {
    local archive=$1 records=$2
    rm -f sorted
    local t0 t1 t2
    t0=$(seconds)
    printf '3\ntable\n%s\nsorted\n0\n' "$archive" | "$mirdalen" > console || true
    t1=$(seconds)
    sort -n -k1,1 -k2,2 "$archive" > bysort
    t2=$(seconds)
    grep -q 'STOP 7' console || { echo "mirdalen did not end normally:"; cat console; exit 1; }
    # Both give the same sequence of HD numbers and reduced HJDs.
    cmp <(head -n "$records" sorted | cut -c1-18) <(cut -c1-18 bysort) || { echo "orders differ"; exit 1; }
    awk -v name="$archive" -v m="$t1" -v m0="$t0" -v s="$t2" 'BEGIN {
        a = m - m0; b = s - m
        printf "%-5s mirdalen %.2f s, sort %.2f s, ratio %.2f\n", name, a, b, a / b
    }'
}

compare many 999999
compare one 99999
