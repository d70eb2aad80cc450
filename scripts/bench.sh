#!/usr/bin/env bash
# Builds a Release tree and runs the benchmarks (never part of the tests):
#   1. pluvik_bench (Google Benchmark): one validation per case kind against its floor, the plug-in
#      as a shared library, and the command's per-case batch steps;
#   2. `pluvik check --jsonl` end to end over generated typical cases (bench/stapel_messen.py):
#      -j N for N = 1, 2, 4, 8, <cores> against N independent `-j 1` processes over a share each,
#      wall and CPU, to /dev/null and to a file; -j near <cores> to a file and to a pipe; the
#      write calls; the peak RSS, also over a tenth of the cases.
#
# usage: scripts/bench.sh [BUILD_DIR]          (default: build-bench)
# environment: BENCH_FAELLE (cases in the JSON Lines file, default 100000), BENCH_JOBS (default:
#   nproc), BENCH_FILTER (a --benchmark_filter regex, default all), BENCH_WIEDERHOLUNGEN (default 5),
#   BENCH_LAEUFE (alternating rounds of the end-to-end part, default 5), BENCH_VERGLEICH (another
#   pluvik measured in the same rounds, e.g. a build of main), BENCH_NUR=mikro|stapel (only one of
#   the two parts)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
faelle=${BENCH_FAELLE:-100000}
kerne=${BENCH_JOBS:-$(nproc)}
wiederholungen=${BENCH_WIEDERHOLUNGEN:-5}
nur=${BENCH_NUR:-}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUVIK_BENCH=ON >/dev/null
cmake --build "$dir" -j "$(nproc)" --target pluvik_bench pluvik_bench_faelle pluvik_bin pluvik

echo "# machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"

if [ "$nur" != stapel ]; then
  # The console shows the aggregates (mean, median, stddev, min); the summary uses the fastest
  # repetition of each benchmark, written in full to $dir/bench-ergebnis.json.
  "$dir/bin/pluvik_bench" --benchmark_filter="${BENCH_FILTER:-.}" \
    --benchmark_repetitions="$wiederholungen" --benchmark_display_aggregates_only=true \
    --benchmark_out="$dir/bench-ergebnis.json" --benchmark_out_format=json
  echo
  python3 bench/zusammenfassen.py "$dir/bench-ergebnis.json"
fi
[ "$nur" = mikro ] && exit 0

pluvik="$dir/bin/pluvik"
if ! "$pluvik" check --help | grep -q -- '--jsonl'; then
  echo "# $pluvik has no --jsonl yet: the end-to-end batch run is skipped" >&2
  exit 0
fi

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
"$dir/bin/pluvik_bench_faelle" zeilen "$faelle" typisch >"$arbeit/faelle.jsonl"
"$dir/bin/pluvik_bench_faelle" zeilen $((faelle / 10)) typisch >"$arbeit/zehntel.jsonl"

# -j N against N independent -j 1 processes over a share each, to /dev/null and to a file, -j near
# the cores to a file and to a pipe, the write calls, the peak RSS (bench/stapel_messen.py).
jobsListe=1
for j in 2 4 8 16 32 64; do [ "$j" -lt "$kerne" ] && jobsListe="$jobsListe,$j"; done
[ "$kerne" -gt 1 ] && jobsListe="$jobsListe,$kerne"
abtastung=$(for d in 3 2 1 0; do [ $((kerne - d)) -ge 1 ] && echo $((kerne - d)); done | sort -un | paste -sd,)
vergleich=()
[ -n "${BENCH_VERGLEICH:-}" ] && vergleich=(--vergleich "$BENCH_VERGLEICH")
echo
echo "# pluvik check --jsonl --quiet over $faelle typical cases"
python3 bench/stapel_messen.py "$pluvik" "$arbeit/faelle.jsonl" --jobs "$jobsListe" --abtastung "$abtastung" \
  --runden "${BENCH_LAEUFE:-5}" --kurz "$arbeit/zehntel.jsonl" --arbeit "$arbeit/messung" "${vergleich[@]}"
