#!/usr/bin/env bash
# Times the archive manager nirvo on a sorted all-sky archive of 999,999
# records of 2,000 stars and on one of half the size (499,999 records of
# 1,000 stars), and on a sorted differential archive of 999,999 records of
# 2,000 stars whose comparison star is drawn for each record from the other
# 1,999 stars (each star has more than 300 comparison stars), each task
# beside one plain read of the same archive through the record routines.
# Processor time; the runs of a workload alternate, five rounds, and each
# figure is given as the median with the smallest and largest value of the
# rounds in brackets.  Reported: task / plain read, and for the all-sky
# tasks large / half-size archive.
# Tasks: the "ALL" listing of individual measurements (regime 4) on both
# kinds, the copy without selection (regime 2) and the content table
# (regime 3).  The goal: at most 3 times the plain read, and at most 2.2
# times as long for the large archive as for the half-size one.
# Usage: bench/nirvo_bench.sh [build folder]
set -euo pipefail
source "$(dirname "$0")/timing.sh"
nirvo=$build/archive/nirvo
plain=$build/bench/archive_read

# The table of objects (three-digit layout) of 2,000 stars, and the
# observer table.
source "$here/bench/objects.sh"
printf 'Observers\nno code\n-------\n  1AAAA\n  2BBBB\n  3CCCC\n' > observer

# A sorted archive of three passbands as the sorter writes it: the records
# of each star in ascending reduced HJD, the summary record and the star
# index.  Kind -1 is all-sky; kind -2 differential, where each record takes
# another of the stars as its comparison star.
sorted() {  # records stars kind file
    awk -v n="$1" -v stars="$2" -v kind="$3" 'BEGIN {
        srand(20161226)
        first = 1
        for (s = 1; s <= stars; s++) {
            hd = 1000 + 37 * s
            m = int(n / stars) + (s <= n % stars ? 1 : 0)
            t = 45000 + rand()
            for (k = 1; k <= m; k++) {
                t += rand() * 29
                code = 120112 + int(rand() * 2)
                dx = 0; comp = 0
                if (kind == -2) {
                    c = 1 + int(rand() * (stars - 1))
                    comp = 1000 + 37 * (c < s ? c : c + 1)
                    dx = rand() * 0.2 - 0.1
                }
                printf "%7d%11.4f%10d%8d%7.3f%7.3f%7.3f%6.3f%7.3f%7d       \n",
                       hd, t, 1002003, code, 8 + rand(), 0.5, 0.1, 1.2, dx, comp
                if (k == 1) d1[s] = t
            }
            d2[s] = t; nm1[s] = first; nm2[s] = m; first += m
            if (s == 1 || d1[s] < lo) lo = d1[s]
            if (s == 1 || t > hi) hi = t
        }
        printf "%5d%7d%10d%12.4f%12.4f\n", kind, stars, n, lo, hi
        for (s = 1; s <= stars; s++)
            printf "%7d%12.4f%12.4f%8d%8d%-12s\n", 1000 + 37 * s, d1[s], d2[s], nm1[s], nm2[s], "STAR" s
    }' > "$4"
}
sorted 999999 2000 -1 large
sorted 499999 1000 -1 half
sorted 999999 2000 -2 dif

# Every star of the differential archive has more than 300 comparison stars.
awk 'NR <= 999999 && !seen[substr($0, 1, 7) substr($0, 71, 7)]++ { count[substr($0, 1, 7)]++ }
     END { for (s in count) if (count[s] <= 300) exit 1 }' dif ||
    { echo "a star of the differential archive has 300 comparison stars or fewer"; exit 1; }

# One plain read of an archive of n data lines.
read_time() {  # archive n
    cpu read.out "$plain" "$1" "$2"
    grep -q "^$2 data lines" read.out || { echo "archive_read failed on $1:" >&2; cat read.out >&2; exit 1; }
}

# One nirvo run on the control records in file ctl (the console answer).
nirvo_time() {  # ctl
    echo "$1" > answer
    input=answer cpu console "$nirvo"
    grep -q 'Non-existing regime' console || { echo "nirvo did not end normally:" >&2; tail console >&2; exit 1; }
}

# A control file of one task of regime r on the archive, star field "ALL"
# (file names of at most 12 characters).
task() {  # regime archive output
    printf '0   3    3table\n%5d%5d%5d%5d%-12s\n%s\n%s\n' "$1" 1 1 0 ALL "$2" "$3"
}

# A line of the report: what, its time and its ratio to the plain read,
# from the columns of the series given.
row() {  # what task-column read-column
    printf '%-34s %s s  %s s  %s\n' "$1" "$(stat %.3f "\$$2")" "$(stat %.3f "\$$3")" "$(stat %.2f "\$$2 / \$$3")"
}
lines_of() { test "$(grep -c "$2" "$1")" -eq "$3"; }  # file pattern count

# The task of regime r on both all-sky archives, each beside its plain
# read, in alternation; the output of the large archive is checked with
# the test given.
measure() {  # regime output what test...
    task "$1" large "$2.large" > ctl.large
    task "$1" half "$2.half" > ctl.half
    series "read_time large 999999" "nirvo_time ctl.large" "read_time half 499999" "nirvo_time ctl.half"
    "${@:4}" || { echo "$3: the output of the large archive is incomplete"; exit 1; }
    row "$3" 2 1
    row "$3, half size" 4 3
    printf '%-34s %s\n' "$3, growth large / half" "$(stat %.2f '$2 / $4')"
}

printf '%-34s %-24s%-24s%s\n' "" "task" "plain read" "task / read"
measure 4 list '"ALL" listing' lines_of list.large '^  [0-9]' 999999
measure 2 copy copy lines_of copy.large '' $((999999 + 1 + 2000))
measure 3 cont 'content table' lines_of cont.large '^ *[0-9]* STAR' 2000

# The "ALL" listing of the differential archive beside its plain read.
task 4 dif list.dif > ctl.dif
series "read_time dif 999999" "nirvo_time ctl.dif"
lines_of list.dif '^  [0-9]' 999999 || { echo "differential listing: the output is incomplete"; exit 1; }
row '"ALL" listing, differential' 2 1
