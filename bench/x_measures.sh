# What the window benchmarks measure a process by, from the kernel's own
# counts; sourced by window_figures.sh and window_peers.sh.

# ns on a CPU of every thread of the process, from the scheduler. awk's
# numbers are doubles, whole to 2^53; "%d" would cut them to 32 bits.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}

# Times any thread of the process was taken off a CPU: its wake-ups.
switches() {
  cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches/ { sum += $2 } END { printf "%.0f\n", sum }'
}

cpu_percent() {
  local before after
  before=$(cpu_ns "$1")
  sleep "$2"
  after=$(cpu_ns "$1")
  awk -v a="$before" -v b="$after" -v s="$2" 'BEGIN { printf "%.3f", (b - a) / (s * 1e7) }'
}

# CPU share and wake-ups a second over the same seconds, as "PERCENT WAKEUPS".
cpu_and_wakeup_figures() {
  local cpu_before cpu_after woke_before woke_after
  cpu_before=$(cpu_ns "$1"); woke_before=$(switches "$1")
  sleep "$2"
  cpu_after=$(cpu_ns "$1"); woke_after=$(switches "$1")
  awk -v a="$cpu_before" -v b="$cpu_after" -v c="$woke_before" -v d="$woke_after" -v s="$2" \
    'BEGIN { printf "%.3f %.2f\n", (b - a) / (s * 1e7), (d - c) / s }'
}

cpu_and_wakeups() {
  cpu_and_wakeup_figures "$1" "$2" | awk '{ printf "%.3f %% of a core, %.1f wake-ups a second", $1, $2 }'
}

peak_mib() {
  awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status
}

median_and_worst() {
  sort -n | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "median %.1f ms, worst %.1f ms (%d starts)", m, v[NR], NR }'
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# A virtual X server of our own: Xvfb picks a free number and writes it to
# fd 3; DISPLAY names it, its pid goes in $xvfb_pid.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -br 3>"$1/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n1 "$1/display")
}
