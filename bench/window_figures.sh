#!/usr/bin/env bash
# Measures the window on a virtual X server and prints its figures: start to
# first frame, key to the present that shows it, CPU and wake-ups while
# waiting for a key and paused, CPU while a piece falls, passes per second achieved, the
# pace of the falls under pointer motion and key bursts, peak memory.
#   bench/window_figures.sh [BUILD_DIR]     (default: build)
# Needs the games, pokuro.bf4 and tools/keytime in BUILD_DIR, and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
keytime=$build/tools/keytime
for needed in "$build/pokuro" "$build/zunbo" "$build/pokuro.bf4" "$keytime" /usr/bin/Xvfb /usr/bin/xdotool; do
  [ -e "$needed" ] || { echo "window_figures: $needed is missing" >&2; exit 1; }
done

work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

. bench/x_measures.sh
start_xvfb "$work"
started+=("$xvfb_pid")
unset WAYLAND_DISPLAY MG_DISPLAY MG_KEYS MG_SPEED MG_SCALE MG_PALETTE MG_SCREEN_DUMP
cp "$build/pokuro.bf4" "$work/"
cd "$work"

# Starts a game in the background (more settings as the words after it);
# its pid in $game_pid.
start_game() {
  env "${@:3}" "$build/$1" >/dev/null 2>&1 &
  game_pid=$!
  started+=("$game_pid")
  sleep "$2"
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}

echo "Window figures (Xvfb $DISPLAY, default scale and speed)"

for _ in $(seq 20); do
  "$keytime" start "$build/pokuro"
done >"$work/starts"
echo "start to first frame (pokuro):    $(awk '{ print $2 }' "$work/starts" | median_and_worst)   target median < 17 ms"
echo "  of which map to first frame:    $(awk '{ print $2 - $4 }' "$work/starts" | median_and_worst)"

start_game pokuro 1
echo "key to present (pokuro cursor):   $("$keytime" keys "$game_pid" 200 Right Left)   target median < 3 ms, worst < 17 ms"
sleep 3
echo "still screen (pokuro title):      $(cpu_and_wakeups "$game_pid" 20) over 20 s   target < 0.05 %, <= 0.2 a second"
echo "peak memory (pokuro):             $(peak_mib "$game_pid") MiB   target < 16 MiB"
# Paused: the focus given to the root window, the machine asleep until an event or a signal.
window=$(xdotool search --sync --pid "$game_pid" | head -n 1)
xdotool windowfocus --sync "$window"
xdotool windowfocus --sync "$(xdotool search --maxdepth 0 '' 2>/dev/null)"
sleep 1
echo "paused (pokuro, focus lost):      $(cpu_and_wakeups "$game_pid" 10) over 10 s   target 0 a second"
stop_game

# A key played first, so the game in progress is kept as it goes (its file
# left out of the runs after this one, which would offer it).
start_game zunbo 1
"$keytime" burst "$game_pid" 1 4 Left >/dev/null
sleep 3
echo "a piece falling (zunbo, kept):    $(cpu_and_wakeups "$game_pid" 10) over 10 s   target < 0.15 %, <= 5 a second"
echo "peak memory (zunbo):              $(peak_mib "$game_pid") MiB   target < 16 MiB"
stop_game
rm -f zunbo.resume

# The window's own share, without the game in progress kept as it goes (its
# lines and their syncs, a thread of their own).
start_game pokuro 4 MG_RESUME=0
echo "  the window alone (MG_RESUME=0), still pokuro: $(cpu_and_wakeups "$game_pid" 20) over 20 s"
stop_game
start_game zunbo 3 MG_RESUME=0
echo "  the window alone (MG_RESUME=0), falling zunbo: $(cpu_and_wakeups "$game_pid" 10) over 10 s"
stop_game

# A piece falls one row every 6000 passes at the start: the moments its
# falls show, fitted to a line, give the time between falls and so the passes
# achieved per second; the longest gap shows any stall. A fall shows at a
# display frame, so 20 s of them keep that from the figure.
fit_falls() {
  awk -v what="$1" '
    NR == 1 { t0 = $1 }
    NR > 1 && $1 - last > worst { worst = $1 - last }
    { last = $1; k = int(($1 - t0) / 1000 + 0.5); n++; sk += k; st += $1; skk += k * k; skt += k * $1 }
    END {
      if (n < 3) { printf "%s: only %d falls seen\n", what, n; exit }
      slope = (n * skt - sk * st) / (n * skk - sk * sk)
      printf "%s a row every %.1f ms (%+.2f %%), longest gap %.0f ms, %d falls in %.1f s\n",
             what, slope, (slope / 1000 - 1) * 100, worst, n - 1, (k * slope) / 1000
    }' "$2"
}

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

# The same falls while the pointer sweeps the window at a gaming mouse's
# rate, and while Q (nothing in play) comes every 4 ms for 10 s and then
# stops: the longest gap would show a stall after the burst.
start_game zunbo 0.5
"$keytime" motion "$game_pid" 16 1000 >/dev/null &
mover=$!
started+=("$mover")
(sleep 2; cpu_and_wakeups "$game_pid" 10 >"$work/moved_cpu") &
meter=$!
"$keytime" watch "$game_pid" 15 >"$work/moved"
wait "$mover" "$meter" || true
echo "falls under 1000 Hz pointer motion: $(fit_falls zunbo "$work/moved")   target within 1 % of 1000 ms"
echo "  zunbo meanwhile:                $(cat "$work/moved_cpu") (motion costs nothing: as without it)"
stop_game

start_game zunbo 0.5
"$keytime" burst "$game_pid" 2500 4 q >/dev/null &
presser=$!
started+=("$presser")
"$keytime" watch "$game_pid" 15 >"$work/pressed"
wait "$presser" || true
echo "falls under keys 4 ms apart:      $(fit_falls zunbo "$work/pressed")   target within 1 % of 1000 ms"
stop_game
