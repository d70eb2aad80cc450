#!/usr/bin/env bash
# Builds the plug-in and the command and checks the bundled example declarations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B B -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUVIK_TESTS=OFF -DPLUVIK_BENCH=OFF >/dev/null
cmake --build B
set +e
B/bin/pluvik check examples/*.json
status=$?
set -e
# 1 only says that an example has findings, which one of them is meant to have.
[ "$status" -le 1 ] || exit "$status"
