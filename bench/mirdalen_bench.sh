#!/usr/bin/env bash
# Times mirdalen on an archive of 999,999 records of 2,000 stars beside GNU
# sort of the same file by HD number and reduced HJD, and reports the ratio.
# Usage: bench/mirdalen_bench.sh [path of the mirdalen binary]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mirdalen=$(realpath "${1:-$here/build/archtools/mirdalen}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The table of objects (three-digit layout) and an all-sky archive of three
# passbands whose records come in random order.
awk 'BEGIN {
    for (i = 1; i <= 2000; i++)
        printf "%3d%2d%5.0f%3d%3d%3d%4d%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s\n",
               i % 1000, 1, 2000, 0, 0, 0, 0, 0, 0, 8.0, 0.5, 0.1, 0, 1000 + 37 * i, "STAR" i
}' > table
awk 'BEGIN {
    srand(20160421)
    for (k = 1; k <= 999999; k++) {
        hd = 1000 + 37 * (1 + int(rand() * 2000))
        printf "%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d\n",
               hd, 45000 + rand() * 15000, 1002003, 10110, 8 + rand(), 0.5, 0.1, 1.2, 0, 0
    }
}' > archive

seconds() { date +%s.%N; }

t0=$(seconds)
printf '3\ntable\narchive\nsorted\n0\n' | "$mirdalen" > console || true
t1=$(seconds)
sort -n -k1,1 -k2,2 archive > bysort
t2=$(seconds)

grep -q 'STOP 7' console || { echo "mirdalen did not end normally:"; cat console; exit 1; }
# Both give the same sequence of HD numbers and reduced HJDs.
cmp <(head -n 999999 sorted | cut -c1-18) <(cut -c1-18 bysort) || { echo "orders differ"; exit 1; }

awk -v m="$t1" -v m0="$t0" -v s="$t2" 'BEGIN {
    a = m - m0; b = s - m
    printf "mirdalen %.2f s, sort %.2f s, ratio %.2f\n", a, b, a / b
}'
