# Sourced by the benchmark scripts: a scratch folder of their own, removed
# when the script ends, made the current folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
