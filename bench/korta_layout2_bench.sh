#!/usr/bin/env bash
# Times korta on nights in record layout 2 (deflection mode, three passbands)
# of 25,000, 50,000 and 100,000 star observations per passband: half of them
# of gain 1, each pair followed by a sky reading of gain 1, and half of gain
# 2, which wait all night for the one sky reading of gain 2 at its end.  The
# marginal cost of a record, the difference of the times of two nights over
# the difference of their numbers of records (which leaves out the start-up
# that every run pays), must stay the same as the night grows (linear work).
# Processor time; the three nights alternate, five rounds; each figure is
# the median with the smallest and largest value of the rounds in brackets.
# Usage: bench/korta_layout2_bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/timing.sh"
korta=$build/reduction/korta

printf '  1 72000. 18 36 56  38 47  1  3.430  0.000 -0.010  0.000    172167STAR A\n' > t.tab
printf '  2 72000. 19 50 47   8 52  6  4.170  0.220  0.090  0.000    187642STAR B\n  0\n' >> t.tab

# The night of n observations per passband, n.dat, and its control records.
night() {  # n
    printf ' 0 0 0\n%s.dat\nt.tab\n%s.lst\n' "$1" "$1" > "$1.ctl"
    printf '    0    0    0    2    1    0    0    1    0    0    0    0  0  0  0\n' >> "$1.ctl"
    printf '   0.00000   1.00000\n' >> "$1.ctl"
    { printf 'title\ntitle\n10.  9 2015 3 1 5  0   0.00000   0.00000   0.00000   0.00000\n'
      awk -v n="$1" 'BEGIN {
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
      echo "    0"; } > "$1.dat"
}
records() { echo $(($(wc -l < "$1.dat") - 4)); }  # n

# One korta run on the night of n observations per passband.
korta_time() {  # n
    rm -f "$1.lst"
    echo "$1.ctl" > answer
    input=answer cpu console "$korta"
    grep -q 'STOP 7' console || { echo "korta did not end normally:" >&2; cat console >&2; exit 1; }
}

sizes=(25000 50000 100000)
for n in "${sizes[@]}"; do night "$n"; done
series "korta_time 25000" "korta_time 50000" "korta_time 100000"
for i in 0 1 2; do
    printf '%7d observations per passband, %7d records: %s s\n' "${sizes[i]}" "$(records "${sizes[i]}")" "$(stat %.3f "\$$((i + 1))")"
done
for i in 0 1; do
    a=${sizes[i]} b=${sizes[i + 1]}
    d=$(($(records "$b") - $(records "$a")))
    printf 'marginal cost from %6d to %6d: %s us per record\n' "$a" "$b" "$(stat %.3f "(\$$((i + 2)) - \$$((i + 1))) / $d * 1e6")"
done
