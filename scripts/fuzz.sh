#!/usr/bin/env bash
# Builds the fuzz targets with clang (everything they call instrumented, under
# ASan and UBSan) into build-fuzz/ and runs them all at once, each for SECONDS
# (default 30); fails on any finding. Each target prints its executions and
# coverage; its log and any finding are in build-fuzz/fuzz/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
  -DWITH_WINDOW=OFF -DFUZZ_SECONDS="$seconds" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-fuzz -R '^fuzz\.' -j "$(nproc)" --output-on-failure >build-fuzz/fuzz/ctest.log \
  || status=$?
grep -hE '^fuzz_[a-z_]+: ' build-fuzz/Testing/Temporary/LastTest.log || true
if [ $status -ne 0 ]; then
  cat build-fuzz/fuzz/ctest.log
fi
exit $status
