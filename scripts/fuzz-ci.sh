#!/usr/bin/env bash
# CI: builds the libFuzzer targets (clang, ASan and UBSan) in B-fuzz/, writes their seed corpora
# and dictionary afresh from the examples, fixtures and test tables (fuzz/saat_erzeugen.py), and
# runs each target for a short fixed time on its corpus, all at once. Fails when any target finds a
# crash, a leak, a timeout or a broken property; the input that did it is printed (and kept in the
# scratch dir).
#   scripts/fuzz-ci.sh [SECONDS]    (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-30}
ziele=(fall_pruefung zeitraum ordnungsbegriff feldzugriff http_anfrage)

cmake -S . -B B-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLUVIK_FUZZ=ON -DPLUVIK_TESTS=OFF -DPLUVIK_BENCH=OFF >/dev/null
cmake --build B-fuzz -j "${PLUVIK_JOBS:-$(nproc)}" --target "${ziele[@]/#/fuzz_}"

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/pluvik-fuzz.XXXXXX")
python3 fuzz/saat_erzeugen.py "$arbeit/saat"
echo "fuzz: ${#ziele[@]} targets, ${sekunden}s each, scratch $arbeit"
pids=()
for ziel in "${ziele[@]}"; do
  mkdir -p "$arbeit/$ziel"
  extra=()
  [ -f "$arbeit/saat/$ziel.dict" ] && extra+=("-dict=$arbeit/saat/$ziel.dict")
  # The service frees a connection's memory on its own thread after the input's run, so the
  # per-input leak check would scan the heap after nearly every input (a sixth of the speed);
  # leaks of the service show at the exit of every sanitized test run of pluvik serve instead.
  [ "$ziel" = http_anfrage ] && extra+=("-detect_leaks=0")
  B-fuzz/bin/fuzz_"$ziel" -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${extra[@]}" -artifact_prefix="$arbeit/$ziel-" "$arbeit/$ziel" "$arbeit/saat/$ziel" \
    >"$arbeit/$ziel.log" 2>&1 &
  pids+=($!)
done

fehler=0
for i in "${!ziele[@]}"; do
  ziel=${ziele[$i]}
  if wait "${pids[$i]}"; then
    zeile=$(grep -E '^#[0-9]+.*(cov|DONE)' "$arbeit/$ziel.log" | tail -n 1 || true)
    echo "fuzz: $ziel ok: $zeile"
  else
    fehler=1
    echo "fuzz: $ziel FAILED; last lines of $arbeit/$ziel.log:"
    tail -n 40 "$arbeit/$ziel.log"
    for fund in "$arbeit/$ziel"-*; do
      [ -e "$fund" ] && { echo "input $fund:"; od -c "$fund" | head -n 20; }
    done
  fi
done
[ "$fehler" -eq 0 ] && rm -rf "$arbeit"
exit "$fehler"
