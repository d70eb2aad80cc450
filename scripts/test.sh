#!/usr/bin/env bash
# Builds everything and runs all tests: once as a normal build with g++, once with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${PLUVIK_JOBS:-$(nproc)}
. scripts/bau_einrichten.sh

einrichten_b
echo "test: baue B/ (g++) und prüfe" >&2
baue B -j "$jobs"
ctest --test-dir B --output-on-failure --progress -j "$jobs"

cmake -S . -B B-san -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DPLUVIK_SANITIZE=ON -DPLUVIK_TESTS=ON \
  -DPLUVIK_BENCH=OFF -DPLUVIK_WERROR=ON >/dev/null
echo "test: baue B-san/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer) und prüfe" >&2
baue B-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir B-san --output-on-failure --progress -j "$jobs"
