#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each named one,
# one after the other, from its seed corpus and what earlier runs kept.
# Kept inputs go to build-fuzz/corpus/<target>, findings (crashes, hangs of
# more than a second, sanitizer reports) to build-fuzz/findings/<target>,
# the fuzzer's log to build-fuzz/logs/<target>.log; the last line of each
# run gives its executions and time.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$here/build-fuzz
all=(read_format write_format read_free korta_control korta_night korta_table mirdalen trevolin nirvo_control
     nirvo_archive esoimport spmimport tugimport danimport xlimport deckconvert)
usage() {
    echo "Usage: tests/fuzz/run.sh [-t seconds | -n runs] [-k] [-h] [target ...]"
    echo "  -t: run each target for the given seconds (60 when neither -t nor -n is given)"
    echo "  -n: run each target for the given number of inputs"
    echo "  -k: keep going after a finding (each input runs in a child process)"
    echo "  -h: show this text"
    echo "targets (all when none are named):"
    echo "  ${all[*]}"
}
limit=(-max_total_time=60)
keep=()
while getopts "t:n:kh" opt; do
    case $opt in
        k) keep=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1) ;;
        t) limit=(-max_total_time="$OPTARG") ;;
        n) limit=(-runs="$OPTARG") ;;
        h) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cmake -S "$here" -B "$build" -DFUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4 --target mirdalen "${targets[@]/#/fuzz_}" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    seeds=$build/seeds/$t
    findings=$build/findings/$t
    mkdir -p "$corpus" "$findings" "$build/logs"
    rm -rf "$seeds"
    python3 "$here/tests/fuzz/seeds.py" "$here" "$t" "$seeds" "$build/archtools/mirdalen"
    # The scratch directories of the runs; a run that ends on a finding
    # cannot remove its own.
    scratch=$(mktemp -d)
    status=0
    TMPDIR=$scratch "$build/tests/fuzz/fuzz_$t" "${limit[@]}" "${keep[@]}" -timeout=1 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" "$corpus" "$seeds" >"$build/logs/$t.log" 2>&1 || status=$?
    rm -rf "$scratch"
    echo "$t: $(grep -E '^(Done |#[0-9]+: )' "$build/logs/$t.log" | tail -n 1 || true) (status $status)"
done
