#!/usr/bin/env bash
# Runs one fuzz target for a while from its seed files and what earlier runs
# found; fails on any finding (crash, sanitizer report, leak, hang, 2 GB).
# Ends with one line: executions and coverage.
#   run_target.sh TARGET OUT_DIR SEED_DIR SECONDS
set -uo pipefail
target=$1 out=$2 seeds=$3 seconds=$4
name=$(basename "$target")
log="$out/$name.log"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$out/$name-" "$out/corpus/${name#fuzz_}" "$seeds" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  grep -E -A12 'ERROR|SUMMARY|Test unit written|deadly signal' "$log" | head -40
fi
runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
coverage=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
echo "$name: ${runs:-?} executions, ${coverage:-no coverage line}, status $status"
exit $status
