#!/bin/sh
# Random kills of the make-tiles save: runs `pokuro /s` again and again and
# sends SIGKILL after a random few milliseconds, so that some kills land in
# the save. After each run the tile file must be the old one or the new one,
# whole, and at most one temporary of a killed save may lie beside it (the
# next save removes it). Not a test; run by hand:
#   bench/kill_saves.sh [build folder] [runs]
set -eu

build=${1:-build}
runs=${2:-4000}
pokuro=$(cd "$build" && pwd)/pokuro
[ -x "$pokuro" ] || { echo "no pokuro in $build"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'old tile file\n' >old
run() { MG_DISPLAY=none MG_KEYS=/dev/null MG_SCREEN_DUMP= "$pokuro" /s; }
run
cp pokuro.bf4 new

# How long a whole run takes, in microseconds, so the kills spread over it.
start=$(date +%s%N)
run
span=$(( ($(date +%s%N) - start) / 1000 + 1 ))

killed=0 torn=0 most=0 before_save=0 with_temporary=0
i=0
while [ "$i" -lt "$runs" ]; do
    cp old pokuro.bf4
    delay=$(( $(od -An -tu4 -N4 /dev/urandom) % span ))
    status=0
    (timeout -s KILL "0.$(printf '%06d' "$delay")" sh -c \
        'MG_DISPLAY=none MG_KEYS=/dev/null MG_SCREEN_DUMP= exec "$0" /s' "$pokuro") ||
        status=$?
    [ "$status" -ne 0 ] && killed=$((killed + 1))
    cmp -s pokuro.bf4 new || cmp -s pokuro.bf4 old || torn=$((torn + 1))
    cmp -s pokuro.bf4 old && [ "$status" -ne 0 ] && before_save=$((before_save + 1))
    left=$(find . -maxdepth 1 -name '.pokuro.bf4.save-*' | wc -l)
    [ "$left" -gt "$most" ] && most=$left
    [ "$left" -gt 0 ] && with_temporary=$((with_temporary + 1))
    i=$((i + 1))
done 2>/dev/null  # the shell's word of each kill
run
after=$(find . -maxdepth 1 -name '.pokuro.bf4.save-*' | wc -l)
echo "runs: $runs, killed: $killed (before the new file was in place: $before_save)"
echo "torn or foreign tile files: $torn"
echo "runs that left a temporary: $with_temporary; most at once: $most; left after the next save: $after"
