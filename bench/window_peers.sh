#!/usr/bin/env bash
# The window beside the desktop peers Debian ships, in one run on one virtual
# X server: start to first paint (five starts each, interleaved), a still
# screen's CPU and wake-ups, a falling piece's; each figure of the games with
# its ratio to each peer's.
#   bench/window_peers.sh [BUILD_DIR]     (default: build)
# The peers: the DOS emulator (dosbox) running our own small programs of
# bench/dos_peer (built with nasm), ltris, quadrapassel and swell-foop, and
# tools/x_floor, the least an X program does to show a picture (the floor).
# A peer that is not installed is left out:
#   apt-get install dosbox nasm ltris quadrapassel swell-foop dbus xvfb xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
keytime=$build/tools/keytime
for needed in "$build/pokuro" "$build/zunbo" "$build/pokuro.bf4" "$keytime" "$build/tools/x_floor" \
              /usr/bin/Xvfb /usr/bin/xdotool; do
  [ -e "$needed" ] || { echo "window_peers: $needed is missing" >&2; exit 1; }
done
. bench/x_measures.sh

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work"
started+=("$xvfb_pid")
unset WAYLAND_DISPLAY MG_DISPLAY MG_KEYS MG_SPEED MG_SCALE MG_PALETTE MG_SCREEN_DUMP
mkdir -p "$work/home"
export HOME=$work/home   # the peers' settings made afresh, none of the player's
cp "$build/pokuro.bf4" "$work/"

have() { command -v "$1" >/dev/null; }
peers=()
if have dosbox && have nasm; then
  for program in fill fall; do nasm -f bin -o "$work/$program.com" "bench/dos_peer/$program.asm"; done
  peers+=(dosbox)
fi
for game in ltris quadrapassel swell-foop; do [ -x /usr/games/$game ] && peers+=("$game"); done
have dbus-run-session || echo "window_peers: no dbus-run-session: quadrapassel and swell-foop left out" >&2

# The command line that starts each program, showing its first screen.
command_of() {
  case "$1" in
    pokuro|zunbo) echo "$build/$1" ;;
    x_floor) echo "$build/tools/x_floor" ;;
    dosbox) echo "dosbox -conf $PWD/bench/dos_peer/dosbox.conf $work/${2:-fill}.com -exit" ;;
    ltris) echo /usr/games/ltris ;;
    quadrapassel|swell-foop) echo "dbus-run-session -- /usr/games/$1" ;;
  esac
}

# ms from start to the first picture: the middle of the window lit.
first_paint() {
  local run=()
  case "$1" in
    quadrapassel|swell-foop) run=(dbus-run-session -- "$keytime" start "/usr/games/$1") ;;
    *) read -r -a parts <<<"$(command_of "$1")"; run=("$keytime" start "${parts[@]}") ;;
  esac
  (cd "$work" && "${run[@]}" 2>/dev/null) | awk '$1 == "first_frame_ms" { print $2 }'
}

# Starts a program in the background; the pid of the program itself (not a
# session bus round it) in $game_pid, of what was launched in $launched.
start_program() {
  read -r -a parts <<<"$(command_of "$1" "${2:-}")"
  (cd "$work" && exec "${parts[@]}" >/dev/null 2>&1) &
  launched=$!
  started+=("$launched")
  game_pid=$launched
  case "$1" in
    quadrapassel|swell-foop)
      for _ in $(seq 100); do
        game_pid=$(pgrep -P "$launched" -x "$1" || true)
        [ -n "$game_pid" ] && break
        sleep 0.05
      done
      started+=("$game_pid") ;;
  esac
}

# Ends the program and what launched it: SIGTERM, then SIGKILL for a peer
# that asks before it quits.
stop_program() {
  local helpers
  helpers=$(pgrep -P "$launched" | tr '\n' ' ' || true)   # a session bus's daemon
  # shellcheck disable=SC2086
  kill "$game_pid" "$launched" $helpers 2>/dev/null || true
  sleep 0.3
  # shellcheck disable=SC2086
  kill -9 "$game_pid" "$launched" $helpers 2>/dev/null || true
  wait "$launched" 2>/dev/null || true
}

# LTris plays a game of its own rules from its menu: New Game, the game
# Classic (not its demo), Start Game, by the pointer.
ltris_click() {
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.7
}
ltris_play() {
  ltris_click 160 266
  ltris_click 160 326
  ltris_click 160 226
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

echo "Window beside its peers (Xvfb $DISPLAY, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"

programs=(pokuro zunbo x_floor "${peers[@]}")
for round in 1 2 3 4 5; do
  for program in "${programs[@]}"; do
    echo "$program $(first_paint "$program")" >>"$work/paints"
  done
done
paint_of() { awk -v p="$1" '$1 == p && $2 != "" { print $2 }' "$work/paints" | median; }
pokuro_paint=$(paint_of pokuro)
echo "start to first paint, median of 5 (ms), and pokuro's over it:"
for program in "${programs[@]}"; do
  printf '  %-13s %7s ms   pokuro %sx\n' "$program" "$(paint_of "$program")" "$(ratio "$pokuro_paint" "$(paint_of "$program")")"
done

# A still screen: each program's first screen, waiting for a key, 3 s after start.
# Each program's CPU and wake-ups from FILE ("PROGRAM CPU WAKEUPS" lines),
# with OURS's as a ratio to each.
report_beside() {
  local ours=$1 file=$2 our_cpu our_woke program cpu woke
  read -r _ our_cpu our_woke < <(grep "^$ours " "$file")
  while read -r program cpu woke; do
    printf '  %-13s %7s %%  %6s a second   %s %sx the CPU, %sx the wake-ups\n' "$program" "$cpu" "$woke" \
      "$ours" "$(ratio "$our_cpu" "$cpu")" "$(ratio "$our_woke" "$woke")"
  done <"$file"
}

echo "a still screen, over 20 s from 3 s after start (% of a core, wake-ups a second):"
# swell-foop's threads come and go, which the counts of each thread cannot follow.
for program in pokuro x_floor "${peers[@]}"; do
  [ "$program" = swell-foop ] && continue
  start_program "$program"
  sleep 3
  figures=$(cpu_and_wakeup_figures "$game_pid" 20)
  stop_program
  echo "$program $figures" >>"$work/still"
done
report_beside pokuro "$work/still"

# A piece falling a row a second: zunbo at its first level (a key played, so
# its game in progress is kept as it goes), the DOS program's block, LTris's
# Classic game; from 3 s after it began.
echo "a piece falling, over 10 s (% of a core, wake-ups a second):"
for program in zunbo "${peers[@]}"; do
  case "$program" in
    zunbo) rm -f "$work/zunbo.resume"; start_program zunbo; sleep 1; "$keytime" burst "$game_pid" 1 4 Left >/dev/null ;;
    dosbox) start_program dosbox fall ;;
    ltris) start_program ltris; sleep 2; ltris_play ;;
    *) continue ;;
  esac
  sleep 3
  figures=$(cpu_and_wakeup_figures "$game_pid" 10)
  stop_program
  echo "$program $figures" >>"$work/falling"
done
report_beside zunbo "$work/falling"
