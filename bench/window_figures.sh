#!/usr/bin/env bash
# Measures the window on a virtual X server and prints its figures: start to
# first frame, key to the present that shows it, CPU while waiting for a key
# and while a piece falls, passes per second achieved, peak memory.
#   bench/window_figures.sh [BUILD_DIR]     (default: build)
# Needs the games, pokuro.bf4 and tools/keytime in BUILD_DIR, and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
keytime=$build/tools/keytime
for needed in "$build/pokuro" "$build/zunbo" "$build/pokuro.bf4" "$keytime" /usr/bin/Xvfb; do
  [ -e "$needed" ] || { echo "window_figures: $needed is missing" >&2; exit 1; }
done

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -br 3>"$work/display" 2>/dev/null &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
unset WAYLAND_DISPLAY MG_DISPLAY MG_KEYS MG_SPEED MG_SCALE MG_PALETTE MG_SCREEN_DUMP
cp "$build/pokuro.bf4" "$work/"
cd "$work"

# Starts a game in the background; its pid in $game_pid.
start_game() {
  "$build/$1" >/dev/null 2>&1 &
  game_pid=$!
  started+=("$game_pid")
  sleep "$2"
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}

# ns on a CPU of every thread of the process, from the scheduler.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

cpu_percent() {
  local before after
  before=$(cpu_ns "$1")
  sleep "$2"
  after=$(cpu_ns "$1")
  awk -v a="$before" -v b="$after" -v s="$2" 'BEGIN { printf "%.3f", (b - a) / (s * 1e7) }'
}

peak_mib() {
  awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status
}

median_and_worst() {
  sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "median %.1f ms, worst %.1f ms (%d starts)", m, v[NR], NR }'
}

echo "Window figures (Xvfb $DISPLAY, default scale and speed)"

for _ in $(seq 20); do
  "$keytime" start "$build/pokuro" | awk '{ print $2 }'
done >"$work/starts"
echo "start to first frame (pokuro):    $(median_and_worst <"$work/starts")   target < 40 ms"

start_game pokuro 1
echo "key to present (pokuro cursor):   $("$keytime" keys "$game_pid" 200 Right Left)   target median < 3 ms, worst < 17 ms"
sleep 3
echo "CPU waiting for a key (pokuro):   $(cpu_percent "$game_pid" 10) % of a core over 10 s   target < 0.5 %"
echo "peak memory (pokuro):             $(peak_mib "$game_pid") MiB   target < 16 MiB"
stop_game

start_game zunbo 0.5
echo "CPU while a piece falls (zunbo):  $(cpu_percent "$game_pid" 10) % of a core over 10 s   target < 1.5 %"
echo "peak memory (zunbo):              $(peak_mib "$game_pid") MiB   target < 16 MiB"
stop_game

# A piece falls one row every 6000 passes at the start: the moments its
# falls show, fitted to a line, give the passes achieved per second. A fall
# shows at a display frame, so 20 s of them keep that from the figure.
start_game zunbo 0.5
"$keytime" watch "$game_pid" 21 >"$work/falls"
stop_game
awk '
  NR == 1 { t0 = $1 }
  { k = int(($1 - t0) / 1000 + 0.5); n++; sk += k; st += $1; skk += k * k; skt += k * $1 }
  END {
    slope = (n * skt - sk * st) / (n * skk - sk * sk)
    rate = 6000 * 1000 / slope
    printf "passes per second (zunbo falls): %.1f against 6000 set, %+.3f %% over %d falls in %.1f s   target within 0.2 %%\n",
           rate, (rate / 6000 - 1) * 100, n - 1, (k * slope) / 1000
  }' "$work/falls"
