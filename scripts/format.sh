#!/usr/bin/env bash
# clang-format over every C++ source of the repository with .clang-format: CI checks
# (--dry-run --Werror), --fix rewrites the files in place.
#   scripts/format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t quellen < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${quellen[@]}"
  echo "format: ${#quellen[@]} sources rewritten"
else
  clang-format --dry-run --Werror "${quellen[@]}"
  echo "format: ${#quellen[@]} sources as .clang-format has them"
fi
