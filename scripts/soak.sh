#!/usr/bin/env bash
# Drives both games headless with random keys under ASan and UBSan, many runs
# at once, and checks after every run: the status is 0 (quit) or 3 (keys used
# up) and nothing was said on standard error; every screen dump has nothing
# drawn outside the shown area; the score files are whole and their records
# never go down from run to run in one folder; no temporary file is left.
#   scripts/soak.sh [SECONDS | --keys N]     (default 60 seconds)
# The random keys: cursor keys and each game's own, space, Esc with a menu
# answer after it (Q, S or any other), Q and S alone, printable characters,
# raw 16-bit key values, waits; both keyboard modes (MG_VORMA and pokuro's /m
# or zunbo's argument) and a fresh deal or piece sequence each run (MG_TIME).
# SOAK_BUILD names the sanitizer build (default build-sanitize, made if need be).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
key_goal=0
if [ "${1:-}" = --keys ]; then
  key_goal=$2
  seconds=0
elif [ -n "${1:-}" ]; then
  seconds=$1
fi
build=$(realpath -m "${SOAK_BUILD:-build-sanitize}")
if [ ! -x "$build/pokuro" ] || [ ! -x "$build/zunbo" ]; then
  scripts/setup.sh "$build" -DSANITIZE=ON
fi
workers=${SOAK_WORKERS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1

# Random key script: game, number of keys, seed, dump name prefix.
make_keys() {
  awk -v game="$1" -v count="$2" -v seed="$3" -v dumps="$4" '
  function pick(list,   n, parts) { n = split(list, parts, " "); return parts[int(rand() * n) + 1] }
  function raw() { return sprintf("0x%04X", int(rand() * 65536)) }
  function printable() { return sprintf("%c", 33 + int(rand() * 94)) }
  BEGIN {
    srand(seed)
    moves = game == "pokuro" ? "up down left right up down left right space space" \
                             : "j l k z x m left right up down space j l k"
    for (i = 0; i < count; ++i) {
      r = rand()
      if (r < 0.80) print pick(moves)
      else if (r < 0.83) { print "esc"; a = rand(); print (a < 0.001 ? "q" : a < 0.2 ? "s" : pick(moves)) }
      else if (r < 0.835) print "s"
      else if (r < 0.83502) print "q"
      else if (r < 0.88) { c = printable(); print (c == "#" || c == "q" || c == "Q" ? "a" : c) }
      else if (r < 0.93) { k = raw(); print (k ~ /(51|71)$/ ? "0x0000" : k) }
      else if (r < 0.94) print pick("enter tab backspace esc")
      else if (game == "zunbo") print "wait " int(rand() * 3000)
      else print pick(moves)
      if (rand() < 0.0005) print "dump " dumps (++shot) ".bin"
    }
  }'
}

# Bytes 160-255 of every row and rows 240-255 stay as they start: zero.
outside_clean() {
  od -An -v -tu1 -w256 "$1" | awk '
    NR > 240 { for (i = 1; i <= 256; ++i) if ($i != 0) bad = 1 }
    NR <= 240 { for (i = 161; i <= 256; ++i) if ($i != 0) bad = 1 }
    END { exit bad || NR != 256 }'
}

le16() {  # file, byte offset: a signed 16-bit little-endian number
  od -An -t d2 -j "$2" -N 2 --endian=little "$1" | tr -d ' '
}

fail() {
  echo "soak: $*" >&2
  echo fail >"$work/failed"
}

# One worker: runs in its own folder until the time or its share of keys is
# reached; counts its runs, the keys of the scripts used up whole (a run that
# quits leaves the rest of its keys unread) and the runs that quit.
worker() {
  local id=$1 deadline=$2 keys_left=$3
  local dir="$work/w$id" runs=0 keys=0 quits=0
  mkdir -p "$dir"
  cp "$build/pokuro.bf4" "$dir/"
  local best_pokuro=-32768 rest_pokuro=240 best_zunbo=-32768
  while [ ! -e "$work/failed" ]; do
    if [ "$deadline" -gt 0 ] && [ "$(date +%s)" -ge "$deadline" ]; then break; fi
    if [ "$deadline" -eq 0 ] && [ "$keys_left" -le 0 ]; then break; fi
    local seed=$((id * 1000003 + runs))
    local game=pokuro args=()
    [ $((runs % 2)) -eq 1 ] && game=zunbo
    local count=$(( (RANDOM * 32768 + RANDOM) % 40000 + 1000 ))
    local vorma=$((RANDOM % 2))
    if [ $((RANDOM % 2)) -eq 1 ]; then
      if [ $game = pokuro ]; then args=(/m); else args=(x); fi
    fi
    make_keys "$game" "$count" "$seed" "shot" >"$dir/keys.txt"
    local status=0
    (cd "$dir" && MG_DISPLAY=none MG_KEYS=keys.txt MG_SCREEN_DUMP=end.bin MG_VORMA=$vorma \
      MG_TIME=$seed "$build/$game" "${args[@]}" >/dev/null 2>err.txt) || status=$?
    local what="$game ${args[*]} MG_VORMA=$vorma MG_TIME=$seed keys $dir/keys.txt"
    if [ $status -ne 0 ] && [ $status -ne 3 ]; then fail "$what: status $status: $(head -c 2000 "$dir/err.txt")"; break; fi
    if [ -s "$dir/err.txt" ]; then fail "$what: said $(head -c 2000 "$dir/err.txt")"; break; fi
    for dump in "$dir"/end.bin "$dir"/shot*.bin; do
      [ -e "$dump" ] || continue
      if ! outside_clean "$dump"; then fail "$what: $(basename "$dump") has pixels outside the shown area"; break 2; fi
    done
    if [ -e "$dir/pokuro.scr" ]; then
      local size score rest
      size=$(stat -c %s "$dir/pokuro.scr")
      if [ "$size" -ne 4 ]; then fail "$what: pokuro.scr holds $size bytes"; break; fi
      score=$(le16 "$dir/pokuro.scr" 0)
      rest=$(le16 "$dir/pokuro.scr" 2)
      if [ "$score" -lt "$best_pokuro" ] || [ "$rest" -gt "$rest_pokuro" ]; then
        fail "$what: pokuro records went down: $best_pokuro/$rest_pokuro to $score/$rest"; break
      fi
      best_pokuro=$score rest_pokuro=$rest
    fi
    if [ -e "$dir/zunbo.scr" ]; then
      local size score
      size=$(stat -c %s "$dir/zunbo.scr")
      if [ "$size" -ne 2 ]; then fail "$what: zunbo.scr holds $size bytes"; break; fi
      score=$(le16 "$dir/zunbo.scr" 0)
      if [ "$score" -lt "$best_zunbo" ]; then fail "$what: zunbo record went down: $best_zunbo to $score"; break; fi
      best_zunbo=$score
    fi
    if compgen -G "$dir/*.??????" >/dev/null; then fail "$what: left $(cd "$dir" && echo *.??????)"; break; fi
    rm -f "$dir"/end.bin "$dir"/shot*.bin
    runs=$((runs + 1))
    if [ $status -eq 3 ]; then
      keys=$((keys + count))
      keys_left=$((keys_left - count))
    else
      quits=$((quits + 1))
    fi
    echo "$runs $keys $quits" >"$work/tally$id"
  done
}

deadline=0
[ "$seconds" -gt 0 ] && deadline=$(( $(date +%s) + seconds ))
share=$(( (key_goal + workers - 1) / workers ))
started=$(date +%s)
for id in $(seq 1 "$workers"); do
  worker "$id" "$deadline" "$share" &
done
wait
elapsed=$(( $(date +%s) - started ))
cat "$work"/tally* 2>/dev/null | awk -v s="$elapsed" '{ runs += $1; keys += $2; quits += $3 }
  END { printf "soak: %d runs in %d s: %d random keys read whole, and %d runs quit before their keys ran out\n", runs, s, keys, quits }'
[ ! -e "$work/failed" ]
