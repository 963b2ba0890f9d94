#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP switch the machine off as closing the window
# does: the screen dump is written and the program ends with status 0, headless
# (paced or not) and in a window (when Xvfb is there and the build has one).
#   signals_test.sh BUILD_DIR HAS_WINDOW
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/term_and_wait.sh"
build=$1
has_window=$2
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
cp "$build/pokuro.bf4" .
# The dump marks the first keyboard peek: the program is running, and in a
# window the window is open.
printf 'dump running.bin\nwait 4294967295\n' > keys.txt
failed=0

# Starts the program with job control on, so SIGINT is not ignored in it as
# in a plain background job; sends the signal once it is running.
check() {
  local what=$1 program=$2 signal=$3
  shift 3
  rm -f screen.bin running.bin
  set -m
  env "$@" MG_KEYS=keys.txt MG_SCREEN_DUMP=screen.bin "$build/$program" >/dev/null 2>err.txt &
  local pid=$!
  set +m
  for _ in $(seq 200); do
    [ -e running.bin ] || ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.05
  done
  kill "-$signal" "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  local size
  size=$(stat -c %s screen.bin 2>/dev/null || echo none)
  if [ "$status" != 0 ] || [ "$size" != 65536 ]; then
    echo "FAIL $what $program SIG$signal: status $status, dump $size: $(cat err.txt)"
    failed=1
  fi
}

for program in pokuro zunbo; do
  for signal in TERM INT HUP; do
    check headless "$program" "$signal" MG_DISPLAY=none
    check "headless paced" "$program" "$signal" MG_DISPLAY=none MG_SPEED=100
  done
done

# Ignored at start (nohup), SIGHUP stays ignored.
rm -f running.bin
nohup env MG_KEYS=keys.txt MG_DISPLAY=none MG_SPEED=100 "$build/zunbo" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 200); do
  [ -e running.bin ] && break
  sleep 0.05
done
kill -HUP "$pid"
sleep 0.2
if ! kill -0 "$pid" 2>/dev/null; then
  echo "FAIL an ignored SIGHUP ended the program"
  failed=1
fi
kill -TERM "$pid"
wait "$pid" || true

# A dump into a FIFO whose reader reads nothing waits for room; a signal
# still ends the program (the cut dump named, status 2) instead of leaving
# it waiting for ever. (A key script's dump makes only new files: the FIFO
# is the player's MG_SCREEN_DUMP, written as the keys run out.)
mkfifo stuck.fifo
exec {stuck_fd}<> stuck.fifo   # a reader that never reads
head -c 65536 /dev/zero >&"$stuck_fd"   # and the pipe full
printf 'dump running.bin\n' > stuck.txt
rm -f running.bin
MG_KEYS=stuck.txt MG_DISPLAY=none MG_SCREEN_DUMP=stuck.fifo "$build/zunbo" >/dev/null 2>err.txt &
pid=$!
for _ in $(seq 200); do
  [ -e running.bin ] && break
  sleep 0.05
done
sleep 0.3
term_and_wait "$pid" 40
if [ $ended = no ]; then
  echo "FAIL SIGTERM did not end a dump waiting on a full FIFO"
  failed=1
fi
if [ "$status" != 2 ] || ! grep -q 'screen dump stuck.fifo' err.txt; then
  echo "FAIL a dump cut by SIGTERM: status $status: $(cat err.txt)"
  failed=1
fi
exec {stuck_fd}>&-

if [ "$has_window" = ON ] && command -v Xvfb >/dev/null; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 display <&"$display_fd"
  for program in pokuro zunbo; do
    for signal in TERM INT HUP; do
      check window "$program" "$signal" MG_DISPLAY=sdl DISPLAY=":$display"
    done
  done

  # A paused window (its focus lost) sleeps until an event or a signal, and
  # a signal ends it at once: status 0, with the dump.
  if command -v xdotool >/dev/null; then
    export DISPLAY=":$display"
    rm -f screen.bin running.bin
    MG_KEYS=keys.txt MG_DISPLAY=sdl MG_SCREEN_DUMP=screen.bin "$build/zunbo" >/dev/null 2>err.txt &
    pid=$!
    for _ in $(seq 200); do
      [ -e running.bin ] && break
      sleep 0.05
    done
    window=$(xdotool search --pid "$pid" | head -n 1 || true)
    [ -n "$window" ] && xdotool windowfocus --sync "$window"
    xdotool windowfocus --sync "$(xdotool search --maxdepth 0 '' 2>/dev/null)"  # the root window
    for _ in $(seq 100); do
      xdotool getwindowname "$window" | grep -q paused && break
      sleep 0.05
    done
    sleep 0.3
    woken() { awk '/^(non)?voluntary_ctxt_switches/ { sum += $2 } END { print sum }' "/proc/$pid/status"; }
    before=$(woken)
    sleep 1
    woke=$(( $(woken) - before ))
    if [ "$woke" -gt 3 ]; then
      echo "FAIL a paused window woke $woke times in a second"
      failed=1
    fi
    term_and_wait "$pid" 10
    if [ $ended = no ]; then
      echo "FAIL SIGTERM did not end a paused window at once"
      failed=1
    fi
    if [ "$status" != 0 ] || [ "$(stat -c %s screen.bin 2>/dev/null)" != 65536 ]; then
      echo "FAIL SIGTERM to a paused window: status $status, dump $(ls screen.bin 2>&1): $(cat err.txt)"
      failed=1
    fi
  fi
fi
exit $failed
