# Sourced by the benchmark scripts, whose first argument names the build
# folder (build/ of the checkout when there is none): sets here (the
# checkout) and build, makes the scratch folder of scratch.sh the current
# folder, times single runs of a program with bench/cputime (processor time,
# user and system, to the microsecond), repeats a series of runs in turns,
# round after round, and reports the median and the spread (smallest and
# largest value) of any figure formed from the times of one round, so that
# the runs compared with each other always lie close together in time.
# REPS in the environment sets the number of rounds (at least 5).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$here/build}")
source "$here/bench/scratch.sh"
cputime=$build/bench/cputime
[ -x "$cputime" ] || { echo "$cputime is missing: build the benchmarks first" >&2; exit 1; }
reps=${REPS:-5}
[ "$reps" -ge 5 ] || { echo "REPS must be at least 5" >&2; exit 1; }
input=/dev/null  # what a timed command reads on its standard input

# One run of a command, its standard output written into the file out:
# prints its processor seconds and its seconds on the clock.
times_of() {  # out command...
    local out=$1
    shift
    "$cputime" times.txt "$@" < "$input" > "$out" || true
    cat times.txt
}
cpu() { local t; t=$(times_of "$@"); echo "${t% *}"; }
wall() { local t; t=$(times_of "$@"); echo "${t#* }"; }

# Runs the shell commands given, each printing the seconds of one run (one
# figure, or both of times_of), in turn, round after round; the file series
# gets one line a round, the figures in their order ($1, $2, ... for stat).
series() {  # command...
    local i c line
    : > series
    for ((i = 0; i < reps; i++)); do
        line=
        for c in "$@"; do line+="$(eval "$c") "; done
        echo "$line" >> series
    done
}

# The median of a figure over the rounds of the series, the awk expression
# over one line given (such as '$2 / $1'), and its smallest and largest
# values, each printed with the format given: "median [smallest, largest]".
stat() {  # format expression
    awk -v f="$1" '{ x[NR] = '"$2"' }
        END {
            for (i = 2; i <= NR; i++)
                for (j = i; j > 1 && x[j - 1] > x[j]; j--) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t }
            m = NR % 2 ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
            printf f " [" f ", " f "]", m, x[1], x[NR]
        }' series
}
