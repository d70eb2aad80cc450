#!/usr/bin/env bash
# Builds a Release tree and runs the benchmarks (never part of the tests):
#   1. pluvik_bench (Google Benchmark): one validation per case kind against its floor, the plug-in
#      as a shared library, and the command's per-case batch steps;
#   2. `pluvik check --jsonl` end to end over generated typical cases with -j 1 and -j <cores>
#      (cases per second, scaling, peak RSS), plus a run over a tenth of the cases for the RSS, and
#      <cores> independent `-j 1` processes over a share each: the machine's own scaling.
#
# usage: scripts/bench.sh [BUILD_DIR]          (default: build-bench)
# environment: BENCH_FAELLE (cases in the JSON Lines file, default 100000), BENCH_JOBS (default:
#   nproc), BENCH_FILTER (a --benchmark_filter regex, default all), BENCH_WIEDERHOLUNGEN (default 5),
#   BENCH_NUR=mikro|stapel (only one of the two parts)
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

# The fastest of BENCH_LAEUFE runs (default 3; other processes on the machine only slow a run
# down): prints "seconds peak_rss_kb cpu_percent cpu_seconds exit_status"; the results go to
# /dev/null. The CPU seconds (user + system) show what running in parallel costs on top of the
# work itself, which the shared machine's other load does not change.
laeufe=${BENCH_LAEUFE:-3}
lauf() {
  local datei=$1 jobs=$2 status beste="" zeile
  for _ in $(seq "$laeufe"); do
    status=0
    /usr/bin/time -f '%e %M %P %U %S' -o "$arbeit/zeit" "$pluvik" check --jsonl --quiet -j "$jobs" "$datei" >/dev/null || status=$?
    zeile="$(tr -d '%' <"$arbeit/zeit" | awk '{ printf "%s %s %s %.2f", $1, $2, $3, $4 + $5 }') $status"
    if [ -z "$beste" ] || awk -v a="${zeile%% *}" -v b="${beste%% *}" 'BEGIN { exit !(a < b) }'; then beste=$zeile; fi
  done
  echo "$beste"
}

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo
echo "# pluvik check --jsonl over $faelle typical cases ($(du -h "$arbeit/faelle.jsonl" | cut -f1)), fastest of $laeufe runs"
printf '%-6s %9s %10s %9s %9s %8s %12s %12s %7s\n' jobs seconds cases/s scaling per-job "CPU %" "CPU us/case" "peak RSS MB" status
rate1=""
jobsListe=1
for j in 2 4 8 16 32 64; do [ "$j" -lt "$kerne" ] && jobsListe="$jobsListe $j"; done
[ "$kerne" -gt 1 ] && jobsListe="$jobsListe $kerne"
for j in $jobsListe; do
  read -r s rss cpu cpus st < <(lauf "$arbeit/faelle.jsonl" "$j")
  rate=$(awk -v n="$faelle" -v s="$s" 'BEGIN { printf "%.0f", n / s }')
  [ -z "$rate1" ] && rate1=$rate
  skal=$(awk -v a="$rate" -v b="$rate1" 'BEGIN { printf "%.2f", a / b }')
  jeJob=$(awk -v s="$skal" -v j="$j" 'BEGIN { printf "%.2f", s / j }')
  cpuJeFall=$(awk -v c="$cpus" -v n="$faelle" 'BEGIN { printf "%.1f", c * 1e6 / n }')
  printf '%-6s %9s %10s %9s %9s %8s %12s %12s %7s\n' "$j" "$s" "$rate" "$skal" "$jeJob" "$cpu" "$cpuJeFall" "$(mb "$rss")" "$st"
done
echo "# goal: per-job scaling >= 0.80 up to the cores; peak RSS < 100 MB"

# What the machine itself gives with every core busy: $kerne independent `-j 1` processes, each
# over its own ${kerne}th of the cases, share nothing but the hardware. Their scaling is the most
# any -j $kerne can reach here; the last column compares -j $kerne with it.
if [ "$kerne" -gt 1 ]; then
  mkdir "$arbeit/teile"
  split -n "l/$kerne" -d -a 3 "$arbeit/faelle.jsonl" "$arbeit/teile/t"
  besteW="" besteC=""
  for _ in $(seq "$laeufe"); do
    anfang=$(date +%s.%N)
    for teil in "$arbeit"/teile/t*; do
      /usr/bin/time -f '%U %S' -o "$teil.zeit" "$pluvik" check --jsonl --quiet -j 1 "$teil" >/dev/null &
    done
    wait
    w=$(awk -v a="$anfang" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - a }')
    c=$(cat "$arbeit"/teile/*.zeit | awk '{ c += $1 + $2 } END { printf "%.2f", c }')
    rm -f "$arbeit"/teile/*.zeit
    if [ -z "$besteW" ] || awk -v a="$w" -v b="$besteW" 'BEGIN { exit !(a < b) }'; then besteW=$w besteC=$c; fi
  done
  rateP=$(awk -v n="$faelle" -v s="$besteW" 'BEGIN { printf "%.0f", n / s }')
  skalP=$(awk -v a="$rateP" -v b="$rate1" 'BEGIN { printf "%.2f", a / b }')
  echo
  printf '%-22s %9s %10s %9s %9s %12s %18s\n' processes seconds cases/s scaling per-process "CPU us/case" "-j $kerne / these"
  printf '%-22s %9s %10s %9s %9s %12s %18s\n' "$kerne x -j 1, 1/$kerne each" "$besteW" "$rateP" "$skalP" \
    "$(awk -v s="$skalP" -v j="$kerne" 'BEGIN { printf "%.2f", s / j }')" \
    "$(awk -v c="$besteC" -v n="$faelle" 'BEGIN { printf "%.1f", c * 1e6 / n }')" \
    "$(awk -v a="$rate" -v b="$rateP" 'BEGIN { printf "%.2f", a / b }')"
fi
read -r _ rssz _ _ _ < <(lauf "$arbeit/zehntel.jsonl" "$kerne")
echo "# peak RSS over $((faelle / 10)) cases with -j $kerne: $(mb "$rssz") MB (the same as over $faelle: independent of the input's length)"
