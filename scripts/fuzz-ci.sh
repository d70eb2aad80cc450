#!/usr/bin/env bash
# CI: builds the libFuzzer targets (clang, ASan and UBSan) in B-fuzz/ and runs each for a short
# fixed time on its corpus fuzz/korpus/<ziel>/, all at once. New inputs go to a scratch directory,
# so the corpora in the repository stay as they are. Fails when any target finds a crash, a leak,
# a timeout or a broken property; the input that did it is printed (and kept in the scratch dir).
#   scripts/fuzz-ci.sh [SECONDS]    (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-30}
ziele=(fall_pruefung zeitraum ordnungsbegriff feldzugriff)

cmake -S . -B B-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLUVIK_FUZZ=ON -DPLUVIK_TESTS=OFF -DPLUVIK_BENCH=OFF >/dev/null
cmake --build B-fuzz -j "$(nproc)" --target "${ziele[@]/#/fuzz_}"

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/pluvik-fuzz.XXXXXX")
echo "fuzz: ${#ziele[@]} targets, ${sekunden}s each, scratch $arbeit"
pids=()
for ziel in "${ziele[@]}"; do
  mkdir -p "$arbeit/$ziel"
  extra=()
  [ -f "fuzz/$ziel.dict" ] && extra+=("-dict=fuzz/$ziel.dict")
  B-fuzz/bin/fuzz_"$ziel" -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${extra[@]}" -artifact_prefix="$arbeit/$ziel-" "$arbeit/$ziel" "fuzz/korpus/$ziel" \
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
