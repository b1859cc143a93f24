#!/usr/bin/env bash
# Times mirdalen beside GNU sort of the same file by HD number and reduced
# HJD on two archives: 999,999 records of 2,000 stars in random order, and
# one star of 99,999 records (the most a star may have) whose reduced HJDs
# come in pairs of equal values.  The like-for-like figure is processor
# time beside sort --parallel=1, both single-threaded; beside it stands
# sort on the threads it takes by itself, by the time on the clock (which
# is all that its threads save).  The runs of an archive alternate, five
# rounds; each figure is the median with the smallest and largest value of
# the rounds in brackets.  The goal is a ratio of at most 1.5 for each
# archive beside the single-threaded sort.
# Usage: bench/mirdalen_bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/timing.sh"
mirdalen=$build/archtools/mirdalen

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

# One mirdalen run on an archive, its processor time and its time on the
# clock; its sorted archive is the file sorted.
mirdalen_time() {  # archive
    rm -f sorted
    printf '3\ntable\n%s\nsorted\n0\n' "$1" > answer
    input=answer times_of console "$mirdalen"
    grep -q 'STOP 7' console || { echo "mirdalen did not end normally:" >&2; cat console >&2; exit 1; }
}
# One run of GNU sort on an archive into the file bysort, in the clock
# given (cpu or wall) and with its further options.
sort_time() {  # archive clock option...
    local archive=$1 clock=$2
    shift 2
    $clock bysort sort "$@" -n -k1,1 -k2,2 "$archive"
}

# One archive of n records: both sort it into the same sequence of HD
# numbers and reduced HJDs; the times and their ratios.
compare() {  # archive n
    series "mirdalen_time $1" "sort_time $1 cpu --parallel=1" "sort_time $1 wall"
    cmp <(head -n "$2" sorted | cut -c1-18) <(cut -c1-18 bysort) || { echo "orders differ"; exit 1; }
    printf '%-5s mirdalen %s s, sort --parallel=1 %s s, ratio %s\n' "$1" \
        "$(stat %.3f '$1')" "$(stat %.3f '$3')" "$(stat %.2f '$1 / $3')"
    printf '%-5s on the clock: mirdalen %s s, threaded sort %s s, ratio %s\n' "" \
        "$(stat %.3f '$2')" "$(stat %.3f '$4')" "$(stat %.2f '$2 / $4')"
}

compare many 999999
compare one 99999
