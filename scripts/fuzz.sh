#!/usr/bin/env bash
# Runs each fuzz target for a while (default 60 s each) in a clang build.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON -DSANITIZE=ON -DWITH_WINDOW=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_tile_file fuzz_key_script fuzz_text fuzz_shade_png
failed=0
for target in tile_file key_script text shade_png; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "fuzz: $target for ${seconds}s"
  if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/" "build-fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    failed=1
    grep -E 'ERROR|SUMMARY' "build-fuzz/$target.log" || tail -5 "build-fuzz/$target.log"
  fi
  grep -E 'stat::number_of_executed_units' "build-fuzz/$target.log" || true
done
exit $failed
