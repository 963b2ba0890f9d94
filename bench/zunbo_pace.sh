#!/bin/sh
# Pace of zunbo's play loop: a paced headless run of ten seconds of passes,
# reporting the passes a second achieved against the set rate and the CPU
# used. Not a test; run by hand: bench/zunbo_pace.sh [build folder]
set -eu

build=${1:-build}
zunbo=$(cd "$build" && pwd)/zunbo
rate=${MG_SPEED:-6000}
seconds=10
passes=$((rate * seconds))
[ -x "$zunbo" ] || { echo "no zunbo in $build"; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: apt-get install time"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One peek a pass: the waits are the passes, timed by the two dumps around
# them; Q does nothing in play, and the end of the script powers off.
printf 'dump %s/start.bin\nwait %d\ndump %s/end.bin\nq\n' "$work" "$passes" "$work" >"$work/keys"

start=$(date +%s%N)
status=0
(cd "$work" && MG_DISPLAY=none MG_SPEED=$rate MG_KEYS="$work/keys" MG_TIME=1 \
    /usr/bin/time -f '%U %S' -o "$work/time" "$zunbo") || status=$?
end=$(date +%s%N)
[ "$status" -eq 3 ] || { echo "zunbo ended with status $status, not 3 (powered off)"; exit 1; }

# The piece falls a row every 6000 passes: after ten seconds it is ten rows
# down, its cell in column 4 on row 11 (pixel 104, 130) and row 12 empty.
cell() { od -An -tu1 -j "$1" -N1 "$work/end.bin" | tr -d ' '; }
fallen=no
if [ $(( $(cell $((130 * 256 + 26))) & 3 )) -eq 3 ] && [ $(( $(cell $((140 * 256 + 26))) & 3 )) -eq 0 ]; then
    fallen=yes
fi

first=$(stat -c %.9Y "$work/start.bin")
last=$(stat -c %.9Y "$work/end.bin")

tail -n 1 "$work/time" | awk -v start="$start" -v end="$end" -v first="$first" -v last="$last" \
    -v passes="$passes" -v rate="$rate" -v fallen="$fallen" '{
    wall = (end - start) / 1e9
    loop = last - first
    cpu = $1 + $2
    achieved = passes / loop
    off = (achieved - rate) / rate * 100
    printf "set rate        %d passes/s\n", rate
    printf "passes          %d in %.4f s (whole run %.4f s)\n", passes, loop, wall
    printf "achieved        %.1f passes/s (%+.3f %%, goal within 0.2 %%)\n", achieved, off
    printf "CPU             %.3f s user+system, %.2f %% of a core (goal under 1.5 %%)\n", cpu, cpu / wall * 100
    printf "fell ten rows   %s\n", fallen
}'
