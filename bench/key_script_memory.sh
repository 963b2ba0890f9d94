#!/bin/sh
# Peak memory of pokuro driven by key scripts of 5,000 and 5 million lines:
# the script is read an item at a time, so the two should be alike. Not a
# test; run by hand: bench/key_script_memory.sh [build folder]
set -eu

build=${1:-build}
pokuro=$(cd "$build" && pwd)/pokuro
[ -x "$pokuro" ] || { echo "no pokuro in $build"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$pokuro")/pokuro.bf4" "$work/"
for lines in 5000 5000000; do
  awk -v n="$lines" 'BEGIN { for (i = 0; i < n / 2; ++i) print "left\nright" }' >"$work/keys"
  (cd "$work" && MG_DISPLAY=none MG_KEYS=keys /usr/bin/time -f "$lines lines: %M KiB peak, %e s" \
    "$pokuro" >/dev/null) 2>&1 | tail -1
done
