#!/usr/bin/env bash
# A pipe whose reader has gone ends nothing by SIGPIPE: a screen dump into
# it fails as any failed dump does (one line, status 2), standard output
# into it loses neither the run nor its dump, and pokuro-tiles says its failed write.
#   sigpipe_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$build/pokuro.bf4" .
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}

# A FIFO with its only reader closed: writes into it fail with EPIPE.
readerless() {
  rm -f "$1"
  mkfifo "$1"
}

# The dump waits on a FIFO whose reader has filled it and takes no more;
# then the reader goes.
readerless dump.fifo
exec {reader}<>dump.fifo
head -c 1 /dev/zero >&"$reader"   # a byte in the way: the dump cannot all go in at once
printf 'wait 10\n' > keys.txt
MG_KEYS=keys.txt MG_DISPLAY=none MG_SCREEN_DUMP=dump.fifo "$build/zunbo" >/dev/null 2>err.txt {reader}<&- &
pid=$!
# Once the dump is open and waiting for room, the reader goes.
for _ in $(seq 500); do
  ls -l "/proc/$pid/fd" 2>/dev/null | grep -q dump.fifo && grep -q poll "/proc/$pid/wchan" 2>/dev/null &&
    break
  sleep 0.02
done
exec {reader}<&-
status=0
wait "$pid" || status=$?
expected="zunbo: screen dump dump.fifo: Broken pipe"
if [ "$status" != 2 ] || [ "$(cat err.txt)" != "$expected" ]; then
  fail "a dump into a pipe whose reader went: status $status, said: $(cat err.txt)"
fi

# Standard output into a pipe with no reader: the run goes as into /dev/null.
printf 'q\n' > keys.txt
export MG_TIME=4242   # the same deal in both runs
for program in "pokuro /?" "pokuro no-such-tiles"; do
  status=0
  MG_KEYS=keys.txt MG_DISPLAY=none MG_SCREEN_DUMP=null.bin $build/$program >/dev/null 2>/dev/null ||
    status=$?
  readerless out.fifo
  exec {reader}<>out.fifo
  exec {writer}>out.fifo
  exec {reader}<&-
  rm -f piped.bin
  piped=0
  MG_KEYS=keys.txt MG_DISPLAY=none MG_SCREEN_DUMP=piped.bin $build/$program >&"$writer" 2>err.txt ||
    piped=$?
  exec {writer}>&-
  if [ "$piped" != "$status" ] || ! cmp -s null.bin piped.bin; then
    fail "$program into a pipe with no reader: status $piped (not $status), dump: $(ls piped.bin 2>&1)"
  fi
done

# pokuro-tiles' lines into such a pipe: a failed write, said, status 1.
readerless out.fifo
exec {reader}<>out.fifo
exec {writer}>out.fifo
exec {reader}<&-
status=0
"$build/pokuro-tiles" show pokuro.bf4 >&"$writer" 2>err.txt || status=$?
exec {writer}>&-
if [ "$status" != 1 ] || [ "$(cat err.txt)" != "pokuro-tiles: standard output: Broken pipe" ]; then
  fail "pokuro-tiles show into a pipe with no reader: status $status, said: $(cat err.txt)"
fi
exit $failed
