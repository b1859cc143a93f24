# Sourced by the benchmark scripts: a scratch folder of their own, removed
# when the script ends, made the current folder; seconds gives the time of
# day in seconds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

seconds() { date +%s.%N; }
