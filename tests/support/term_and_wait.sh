# Sourced by the shell tests. term_and_wait PID TRIES: SIGTERM to PID, then up
# to TRIES times 50 ms for it to end; one still running then is killed, so no
# test waits for ever. Sets ended (yes or no) and status (its exit status).
term_and_wait()
{
  local pid=$1 tries=$2
  kill -TERM "$pid"
  for _ in $(seq "$tries"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  ended=yes
  if kill -0 "$pid" 2>/dev/null; then
    ended=no
    kill -KILL "$pid"
  fi
  status=0
  wait "$pid" || status=$?
}
