#!/usr/bin/env bash
# A recording never holds the game up: into a FIFO whose reader stops
# reading, or whose reader goes, onto a full device or into a file whose
# folder is removed, the game plays on to the same end, the recording
# stops with one line naming it and why, and what it holds is whole lines.
# A signal still switches the machine off at once.
#   targets_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$(realpath "$0")")/../support/term_and_wait.sh"
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}
export MG_DISPLAY=none MG_TIME=4242

# A reader that never reads: the FIFO held open by this shell alone.
stalled_fifo() {
  rm -f "$1"
  mkfifo "$1"
}

said_once() {
  local what=$1 line=$2
  if [ "$(cat err.txt)" != "zunbo: $line" ]; then
    fail "$what: said $(cat err.txt) (not zunbo: $line)"
  fi
}

# Many keys unpaced, into a FIFO nobody reads.
for i in $(seq 30000); do printf 'left\nright\n'; done > many.txt
MG_KEYS=many.txt MG_SCREEN_DUMP=plain.bin MG_RECORD=whole.keys "$build/zunbo" 2>/dev/null || true
stalled_fifo stall.fifo
exec {reader}<>stall.fifo
status=0
MG_KEYS=many.txt MG_SCREEN_DUMP=stalled.bin MG_RECORD=stall.fifo timeout -k 2 20 "$build/zunbo" 2>err.txt \
  {reader}<&- || status=$?
dd iflag=nonblock bs=65536 <&"$reader" >got.keys 2>/dev/null || true
exec {reader}<&-
if [ "$status" != 3 ] || ! cmp -s plain.bin stalled.bin; then
  fail "a stalled reader: status $status, the game's end $(cmp plain.bin stalled.bin 2>&1)"
fi
said_once "a stalled reader" "recording stall.fifo stopped: its reader has stopped reading; the game goes on"
size=$(stat -c %s got.keys)
if [ "$size" = 0 ] || [ "$(tail -c 1 got.keys | od -An -c | tr -d ' ')" != '\n' ] ||
   ! cmp -s -n "$size" got.keys whole.keys; then
  fail "a stalled reader: the $size bytes it has are not whole lines of the recording"
fi

# A FIFO already full at the start, the game paced: a signal ends it at once.
stalled_fifo full.fifo
exec {reader}<>full.fifo
head -c 65536 /dev/zero >&"$reader"
printf 'dump running.bin\nwait 4294967295\n' > forever.txt
MG_KEYS=forever.txt MG_SCREEN_DUMP=screen.bin MG_RECORD=full.fifo MG_SPEED=100 "$build/zunbo" \
  2>err.txt {reader}<&- &
pid=$!
for _ in $(seq 100); do
  [ -e running.bin ] && break
  sleep 0.05
done
term_and_wait "$pid" 40
[ $ended = yes ] || fail "SIGTERM did not end a game recording into a full FIFO"
exec {reader}<&-
if [ "$status" != 0 ] || [ "$(stat -c %s screen.bin 2>/dev/null)" != 65536 ]; then
  fail "a signal with the recording's FIFO full: status $status, dump $(ls screen.bin 2>&1)"
fi
said_once "a full FIFO at the end" \
  "recording full.fifo stopped: its reader did not take the last lines; the game goes on"

# The target fails part-way; the game is paced so that the failure comes
# while it plays, and plays on to the end of its keys.
printf 'dump running.bin\nwait 300\nright\nwait 300\nx\nwait 300\nleft\nwait 300\n' > paced.txt
rm -f running.bin   # a script's dump makes only new files
MG_KEYS=paced.txt MG_SCREEN_DUMP=plain.bin "$build/zunbo" 2>/dev/null || true
# run WHAT RECORD LINE BREAK: the game recorded into RECORD, BREAK run once it plays.
run() {
  local what=$1 record=$2 line=$3 break_it=$4
  rm -f running.bin played.bin
  MG_KEYS=paced.txt MG_SCREEN_DUMP=played.bin MG_RECORD=$record MG_SPEED=1000 "$build/zunbo" \
    2>err.txt {reader}<&- &
  local pid=$!
  for _ in $(seq 100); do
    [ -e running.bin ] && break
    sleep 0.02
  done
  eval "$break_it"
  local status=0
  wait "$pid" || status=$?
  if [ "$status" != 3 ] || ! cmp -s plain.bin played.bin; then
    fail "$what: status $status, the game's end $(cmp plain.bin played.bin 2>&1)"
  fi
  said_once "$what" "$line"
}
stalled_fifo gone.fifo
exec {reader}<>gone.fifo
run "its reader gone" gone.fifo "recording gone.fifo stopped: Broken pipe; the game goes on" \
  'exec {reader}<&-'
run "a full device" /dev/full \
  "recording /dev/full stopped: No space left on device; the game goes on" :
mkdir folder
run "its folder removed" folder/game.keys \
  "recording folder/game.keys stopped: the file was removed; the game goes on" 'rm -r folder'
exit $failed
