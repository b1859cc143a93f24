#!/usr/bin/env bash
# Times the archive manager nirvo on a sorted archive of 999,999 records of
# 2,000 stars and on one of half the size (499,999 records of 1,000 stars),
# each beside one plain read of the same file through the record routines
# (processor time, the shortest of five runs of each), and reports the
# ratios: task / plain read, and large / half-size archive.
# Tasks: the "ALL" listing of individual measurements (regime 4), the copy
# without selection (regime 2) and the content table (regime 3).  The goal:
# at most 3 times the plain read, and at most 2.2 times as long for the large
# archive as for the half-size one.
# Usage: bench/nirvo_bench.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
nirvo=$build/archive/nirvo
plain=$build/bench/archive_read
source "$here/bench/scratch.sh"

# The table of objects (three-digit layout) of 2,000 stars, and the
# observer table.
source "$here/bench/objects.sh"
printf 'Observers\nno code\n-------\n  1AAAA\n  2BBBB\n  3CCCC\n' > observer

# A sorted all-sky archive of three passbands as the sorter writes it: the
# records of each star in ascending reduced HJD, the summary record and the
# star index.
sorted() {  # records stars file
    awk -v n="$1" -v stars="$2" 'BEGIN {
        srand(20161226)
        first = 1
        for (s = 1; s <= stars; s++) {
            hd = 1000 + 37 * s
            m = int(n / stars) + (s <= n % stars ? 1 : 0)
            t = 45000 + rand()
            for (k = 1; k <= m; k++) {
                t += rand() * 29
                printf "%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d       \n",
                       hd, t, 1002003, 120112 + int(rand() * 2), 8 + rand(), 0.5, 0.1, 1.2, 0, 0
                if (k == 1) d1[s] = t
            }
            d2[s] = t; nm1[s] = first; nm2[s] = m; first += m
            if (s == 1 || d1[s] < lo) lo = d1[s]
            if (s == 1 || t > hi) hi = t
        }
        printf "%5d%7d%10d%12.4f%12.4f\n", -1, stars, n, lo, hi
        for (s = 1; s <= stars; s++)
            printf "%7d%12.4f%12.4f%8d%8d%-12s\n", 1000 + 37 * s, d1[s], d2[s], nm1[s], nm2[s], "STAR" s
    }' > "$3"
}
sorted 999999 2000 large
sorted 499999 1000 half

# The shortest of five runs of a command: its processor time (user and
# system, in seconds), which other work on a busy machine disturbs less than
# the time on the clock.
best() {
    local best="" t i
    for i in 1 2 3 4 5; do
        /usr/bin/time -f '%U %S' -o time.txt "$@" < "$input" > out.txt
        t=$(awk '{ printf "%.3f", $1 + $2 }' time.txt)
        best=$(awk -v t="$t" -v m="$best" 'BEGIN { if (m == "" || t < m) m = t; printf "%.3f", m }')
    done
    echo "$best"
}

input=/dev/null  # what the timed command reads on standard input

# One plain read of an archive of n data lines.
read_time() { best "$plain" "$1" "$2"; }  # archive n

# One nirvo run on the control records in file ctl (the console answer).
nirvo_time() {  # ctl
    echo "$1" > answer
    input=answer best "$nirvo"
    grep -q 'Non-existing regime' out.txt || { echo "nirvo did not end normally:" >&2; tail out.txt >&2; exit 1; }
}

# A control file of one task of regime r on the archive, star field "ALL".
task() {  # regime archive output
    printf '0   3    3table\n%5d%5d%5d%5d%-12s\n%s\n%s\n' "$1" 1 1 0 ALL "$2" "$3"
}

report() {  # what seconds-large seconds-half read-large read-half
    awk -v w="$1" -v a="$2" -v b="$3" -v ra="$4" -v rb="$5" 'BEGIN {
        printf "%-22s %7.2f s (%4.2f x read), half size %6.2f s (%4.2f x read), growth %4.2f\n",
               w, a, a / ra, b, b / rb, a / b
    }'
}

read_large=$(read_time large 999999)
read_half=$(read_time half 499999)
printf '%-22s %7.2f s, half size %6.2f s\n' "plain read" "$read_large" "$read_half"

# Times the task of regime r on both archives, checks the large archive's
# output with the test given, and reports the times.
measure() {  # regime output what test...
    local regime=$1 output=$2 what=$3 large half
    shift 3
    task "$regime" large "$output" > ctl.large
    task "$regime" half "$output" > ctl.half
    large=$(nirvo_time ctl.large)
    "$@" || { echo "$what: the output of the large archive is incomplete"; exit 1; }
    half=$(nirvo_time ctl.half)
    report "$what" "$large" "$half" "$read_large" "$read_half"
}
lines_of() { test "$(grep -c "$2" "$1")" -eq "$3"; }  # file pattern count

measure 4 list.out '"ALL" listing' lines_of list.out '^  [0-9]' 999999
measure 2 copy.out copy lines_of copy.out '' $((999999 + 1 + 2000))
measure 3 content.out 'content table' lines_of content.out '^ *[0-9]* STAR' 2000
