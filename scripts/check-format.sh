#!/usr/bin/env bash
# Checks that the C++ sources follow .clang-format, naming each line that
# does not; with --fix, formats them in place instead.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
how=(--dry-run -Werror)
if [ "${1:-}" = --fix ]; then
  how=(-i)
fi
# The tracked sources; in a copy of the tree without git, those of its folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t sources < <(find base bench fuzz lcdlib machine pokuro tests tools zunbo \
                              -name '*.cpp' -o -name '*.h' | sort)
fi
clang-format "${how[@]}" "${sources[@]}"
