#!/usr/bin/env bash
# Builds the plug-in and the command and checks the bundled example declarations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${PLUVIK_JOBS:-$(nproc)}
. scripts/bau_einrichten.sh
einrichten_b
echo "run-example: baue den Befehl und das Plug-in in B/ (beim ersten Mal einige Minuten)" >&2
baue B -j "$jobs" --target pluvik_bin
set +e
B/bin/pluvik check examples/*.json
status=$?
set -e
# 1 only says that an example has findings, which one of them is meant to have.
[ "$status" -le 1 ] || exit "$status"
