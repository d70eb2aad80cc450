#!/usr/bin/env bash
# CI: builds the tests with ThreadSanitizer (g++) in B-tsan/ and runs the batch tests under it:
# the field-format table read without a lock while it is set, the ring, the job sources, the line
# reader and the output buffer, and the command's batches end to end, whose pluvik and plug-in
# carry ThreadSanitizer too (a report makes the process exit 66, which fails its test); and pluvik
# serve under its hostile clients and a mixed load of a few seconds on four threads
# (RobustPluvikServe: a report fails the test through the exit status).
#   scripts/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${PLUVIK_JOBS:-$(nproc)}
muster='^(HostDatenService|ZeilenAusgabe|StapelLauf|AuftragsQuelle|ZeilenLeser|AuftragPruefung|ErgebnisPuffer|PluvikStapel|PluvikParallel|PipeDialog|PluvikFelder|RobustPluvikJsonl|RobustPluvikServe|PluvikAnhalten|PluvikFortsetzen|PluvikStapelgrenze|FortgesetzteAuftraege)'

cmake -S . -B B-tsan -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUVIK_TSAN=ON \
  -DPLUVIK_TESTS=ON -DPLUVIK_BENCH=OFF -DPLUVIK_WERROR=ON >/dev/null
cmake --build B-tsan -j "$jobs" --target pluvik_tests
# The batch's peak-memory bound is the normal and the ASan build's to check: under ThreadSanitizer
# its allocator's per-thread caches, not the batch, decide how much eight threads keep.
ohne='^RobustPluvikJsonl.VieleLangeZeilenBeiAchtThreadsInBegrenztemSpeicher$'
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir B-tsan --output-on-failure -j "$jobs" -R "$muster" \
  -E "$ohne"
