#!/usr/bin/env bash
# Times korta on nights in record layout 2 (deflection mode, three passbands)
# of 25,000, 50,000 and 100,000 star observations per passband: half of them
# of gain 1, each pair followed by a sky reading of gain 1, and half of gain
# 2, which wait all night for the one sky reading of gain 2 at its end.  The
# time per record must stay the same as the night grows (linear work).
# Usage: bench/korta_layout2_bench.sh [path of the korta binary]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
korta=$(realpath "${1:-$here/build/reduction/korta}")
source "$here/bench/scratch.sh"

printf '  1 72000. 18 36 56  38 47  1  3.430  0.000 -0.010  0.000    172167STAR A\n' > t.tab
printf '  2 72000. 19 50 47   8 52  6  4.170  0.220  0.090  0.000    187642STAR B\n  0\n' >> t.tab

for n in 25000 50000 100000; do
    rm -f o.lst
    printf ' 0 0 0\nn.dat\nt.tab\no.lst\n' > c.ctl
    printf '    0    0    0    2    1    0    0    1    0    0    0    0  0  0  0\n' >> c.ctl
    printf '   0.00000   1.00000\n' >> c.ctl
    { printf 'title\ntitle\n10.  9 2015 3 1 5  0   0.00000   0.00000   0.00000   0.00000\n'
      awk -v n="$n" 'BEGIN {
          for (i = 0; i < n / 2; i++) {
              s = 1 + i * 0.05
              for (p = 1; p <= 3; p++) {
                  printf "%1d   1 20  0%9.3f  100500.0\n", p, s
                  printf "%1d   2 20  0%9.3f  200400.0\n", p, s + 0.01
                  printf "%1d  -1 20  0%9.3f  100010.0\n", p, s + 0.02
              }
          }
          for (p = 1; p <= 3; p++) printf "%1d  -1 21  0    0.000  200020.0\n", p
      }'
      echo "    0"; } > n.dat
    records=$(($(wc -l < n.dat) - 4))
    t0=$(seconds)
    "$korta" <<< c.ctl > console || true
    t1=$(seconds)
    grep -q 'STOP 7' console || { echo "korta did not end normally:"; cat console; exit 1; }
    awk -v n="$n" -v r="$records" -v a="$t0" -v b="$t1" 'BEGIN {
        printf "%7d observations per passband, %7d records: %.2f s, %.2f us per record\n", n, r, b - a, (b - a) / r * 1e6
    }'
done
