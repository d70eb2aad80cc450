#!/usr/bin/env bash
# clang-tidy over every source of the plug-in, the host, the command, the service, the C
# interface and the Python package's compiled core with the checks of .clang-tidy; fails on any finding. Uses the clang build's
# compilation database (B-san/, which scripts/test.sh builds; configured here when it is missing).
#   scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-B-san}
if [ ! -f "$dir/compile_commands.json" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DPLUVIK_SANITIZE=ON >/dev/null
fi
# Generated sources (the embedded tables and the page) must exist for the database's entries to compile.
cmake --build "$dir" --target pluvik pluvik_bin pluvikc >/dev/null
ordner=(gemeinsam host data rules formal ordnungsbegriff service plugin io laden stapel http cli capi python)
quellen=$(git ls-files "${ordner[@]/%//*.cpp}")
echo "tidy: $(echo "$quellen" | wc -w) Quellen in ${ordner[*]}"
# clang-tidy counts the warnings it suppressed in other headers on stderr; only findings matter.
echo "$quellen" | xargs -P "${PLUVIK_JOBS:-$(nproc)}" -n 1 clang-tidy -p "$dir" --quiet 2> >(grep -v 'warnings\? generated\.' >&2)
echo "tidy: sauber"
