#!/bin/sh
# Two zunbo games saving records in one folder, again and again. The first
# runs under strace with its save's fsync held a random while of 0.5 to 5 s
# (a slow disk); once it is in that fsync, holding the folder's lock, the
# second starts, and a random while of up to 2 s later the first is stopped
# (SIGSTOP), held up to 4 s, then continued or killed. After each run the
# record must be the better of the two games' (at least the second's when
# the first was killed), the second game must have ended within 4 s, and no
# temporary may be left. Not a test; run by hand on x86-64 (fsync is system
# call 74 there):
#   bench/race_saves.sh [build folder] [runs]
set -eu

build=${1:-build}
runs=${2:-300}
zunbo=$(cd "$build" && pwd)/zunbo
[ -x "$zunbo" ] || { echo "no zunbo in $build"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir data
i=0
while [ "$i" -lt 300 ]; do echo space; i=$((i + 1)); done >keys
echo q >>keys
# The game of seed $1, its record left in data/ (MG_DATA: the games share it).
play() { MG_DATA=data MG_TIME=$1 MG_DISPLAY=none MG_KEYS=keys MG_SCREEN_DUMP= "$zunbo"; }
record() { od -An -td2 -N2 data/zunbo.scr | tr -d ' '; }
score_of() { rm -f data/zunbo.scr; play "$1"; record; }
a_seed=2 b_seed=5
a=$(score_of $a_seed) b=$(score_of $b_seed)
[ "$a" != "$b" ] || { echo "the two games score alike ($a)"; exit 1; }
better=$(( a > b ? a : b ))

random() { echo $(( $(od -An -tu4 -N4 /dev/urandom) % $1 )); }

lost=0 slow=0 most=0 killed=0 continued=0 slowest=0
i=0
while [ "$i" -lt "$runs" ]; do
    rm -f data/zunbo.scr data/.zunbo.scr.save-*
    MG_DATA=data MG_TIME=$a_seed MG_DISPLAY=none MG_KEYS=keys MG_SCREEN_DUMP= \
        strace -f -qq -o /dev/null -e inject=fsync:delay_enter=$((500000 + $(random 4500001))):when=1 \
        "$zunbo" & tracer=$!
    held=
    while [ -z "$held" ]; do held=$(cat /proc/$tracer/task/$tracer/children 2>/dev/null | tr -d ' '); done
    while kill -0 "$held" 2>/dev/null && ! grep -q '^74 ' /proc/$held/syscall 2>/dev/null; do :; done
    (start=$(date +%s%N); play $b_seed; echo $(( ($(date +%s%N) - start) / 1000000 )) >took) &
    other=$!
    sleep "$(random 2).$(printf '%03d' $(random 1000))"
    kill -STOP $held 2>/dev/null || true
    sleep "$(random 4).$(random 10)"
    wait $other
    took=$(cat took)
    [ "$took" -gt "$slowest" ] && slowest=$took
    [ "$took" -gt 4000 ] && slow=$((slow + 1))
    if [ "$(random 2)" -eq 0 ]; then
        kill -KILL $held 2>/dev/null || true
        wait $tracer 2>/dev/null || true
        killed=$((killed + 1))
        got=$(record)
        [ "$got" -ge "$b" ] || lost=$((lost + 1))
    else
        kill -CONT $held 2>/dev/null || true
        wait $tracer
        continued=$((continued + 1))
        [ "$(record)" -eq "$better" ] || lost=$((lost + 1))
    fi
    left=$(find data -maxdepth 1 -name '.zunbo.scr.save-*' | wc -l)
    [ "$left" -gt "$most" ] && most=$left
    i=$((i + 1))
done 2>/dev/null  # the shell's word of each kill
echo "runs: $runs (stopped game then killed: $killed, continued: $continued); scores $a and $b"
echo "runs that lost a record: $lost"
echo "runs where the other game took over 4 s: $slow (slowest: $slowest ms)"
echo "temporaries left beside the file after a run, most: $most"
