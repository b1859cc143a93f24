#!/usr/bin/env bash
# Times korta on nights of 98,000 observations per passband in record layout
# 2 (deflection mode, three passbands, a sky reading of each passband after
# every 200 observations), with a table of 2,000 objects in the four-digit
# layout whose object 1 is the comparison object of the night; observation
# i is of object i mod m + 1 of the m objects observed, each observation
# lies 0.16 s after the one before it (its passbands 0.04 s apart), and
# the night writes both archives (listing level 1).
# 1. Averaging mode (averaging constant 1 s, one normal point per
#    observation): nights whose normal points share their times in groups
#    of K = 250, 500, 1000 and 2000 observations of as many objects, beside
#    the same night with distinct times; reported: each K against distinct
#    times, and the growth per doubling of K.  The goal: linear work, so
#    that the time no longer grows with K.
# 2. 2,000 objects observed against 10, in the normal mode and in the
#    averaging mode.  The goal: at most 1.3 times, outside what the search
#    for the normal points of the averaging mode must do.
# Processor time; the nights of a comparison alternate, five rounds; each
# figure is the median with the smallest and largest value of the rounds in
# brackets.
# Usage: bench/korta_bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/timing.sh"
korta=$build/reduction/korta
n=98000

# The table of objects: object 1 of type 2 (comparison object), the others
# of type 1 (program objects), between 19 h and 20 h of right ascension
# and +30 and +49 degrees of declination.
awk 'BEGIN {
    for (i = 1; i <= 2000; i++)
        printf "%4d%2d2000.%3d%3d%3d%4d%3d%3d%7.3f%7.3f%7.3f%7.3f%10d%-12s\n",
               i, i == 1 ? 2 : 1, 19, i % 60, 0, 30 + i % 20, 0, 0, 8 + i % 100 * 0.01, 0.5, 0.1, 0, 100000 + i, "OBJ" i
    print "   0"
}' > t.tab

# A night of n observations per passband of m objects whose times are
# shared in groups of k observations (k 1: distinct times), in the mode
# given by the units digit a of key option 1 (0 normal, 1 averaging): the
# night data file and the control-record file named name.dat and name.ctl.
night() {  # name m k a
    printf ' 1 1 0\n%s.dat\nt.tab\n%s.lst\n%s.dif\n%s.sky\n' "$1" "$1" "$1" "$1" > "$1.ctl"
    printf '%5d    0    0    1    1    0    0   11   10    0    1    0  1  2  3\n   0.00000\n' "$4" >> "$1.ctl"
    { printf 'title\ntitle\n10.  9 2015 3 1 5  0   0.00000   0.00000   0.00000   1.00000\n'
      awk -v n="$n" -v m="$2" -v k="$3" '
          function record(p, l, t) {
              t += 72000
              printf "%1d%4d%3d%3d%9.3f%10.1f\n", p, l, int(t / 3600) % 24, int(t % 3600 / 60), t % 60, l < 0 ? 100010 : 100400 + l % 100
          }
          BEGIN {
              for (i = 0; i < n; i++) {
                  t = int(i / k) * k * 0.16
                  for (p = 1; p <= 3; p++) record(p, i % m + 1, t + (p - 1) * 0.04)
                  if ((i + 1) % 200 == 0) for (p = 1; p <= 3; p++) record(p, -1, t + 0.12)
              }
          }'
      echo "    0"; } > "$1.dat"
}

# One korta run on the night of the name given; checks that it ends
# normally, without error messages, with one all-sky record for each of
# the n observations (or normal points) and one differential record for
# each observation of a program object.
korta_time() {  # name m
    rm -f "$1.lst" "$1.dif" "$1.sky"
    echo "$1.ctl" > answer
    input=answer cpu console "$korta"
    grep -q 'STOP 7' console || { echo "korta did not end normally on $1:" >&2; cat console >&2; exit 1; }
    ! grep -qi 'error' "$1.lst" || { echo "korta reported errors on $1:" >&2; grep -i -A2 'error' "$1.lst" | head >&2; exit 1; }
    [ "$(wc -l < "$1.sky")" -eq "$n" ] && [ "$(wc -l < "$1.dif")" -eq $((n - n / $2)) ] ||
        { echo "korta wrote $(wc -l < "$1.sky") all-sky and $(wc -l < "$1.dif") differential records on $1" >&2; exit 1; }
}

echo "1. Averaging mode, normal points sharing their times in groups of K"
night distinct 2000 1 1
for k in 250 500 1000 2000; do night "k$k" 2000 "$k" 1; done
series "korta_time distinct 2000" "korta_time k250 2000" "korta_time k500 2000" "korta_time k1000 2000" "korta_time k2000 2000"
printf '   distinct times       %s s\n' "$(stat %.3f '$1')"
for c in 2 3 4 5; do
    k=$((250 << (c - 2)))
    growth=
    [ "$c" -gt 2 ] && growth=", growth from K = $((k / 2)): $(stat %.2f "\$$c / \$$((c - 1))")"
    printf '   K = %4d            %s s, %s x distinct (%s s more)%s\n' "$k" "$(stat %.3f "\$$c")" \
        "$(stat %.2f "\$$c / \$1")" "$(stat %.3f "\$$c - \$1")" "$growth"
done

echo "2. 2,000 objects against 10"
for a in 0 1; do
    night "many$a" 2000 1 "$a"
    night "few$a" 10 1 "$a"
done
series "korta_time many0 2000" "korta_time few0 10" "korta_time many1 2000" "korta_time few1 10"
printf '   normal mode          %s s against %s s: %s x\n' "$(stat %.3f '$1')" "$(stat %.3f '$2')" "$(stat %.2f '$1 / $2')"
printf '   averaging mode       %s s against %s s: %s x\n' "$(stat %.3f '$3')" "$(stat %.3f '$4')" "$(stat %.2f '$3 / $4')"
