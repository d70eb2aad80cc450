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
# intercept_tls_get_addr=0: clang 14's LeakSanitizer guesses the size of a thread's dynamic TLS block
# (the plug-in's thread_local, for a thread that checked a case) from the glibc 2.19 layout; when
# the block happens to start 16 bytes past a page it reads a wrong range and its tracer crashes at
# exit ("Tracer caught signal 11"), depending only on where the heap put the block.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir B-san --output-on-failure --progress -j "$jobs"
