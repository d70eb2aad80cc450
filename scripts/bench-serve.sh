#!/usr/bin/env bash
# Measures pluvik serve (never part of the tests), in a Release tree:
#   1. `pluvik check --jsonl` over BENCH_FAELLE typical cases with -j 1 and -j <cores>: cases per
#      second and CPU microseconds per case, the yardstick;
#   2. wrk over keep-alive connections against POST /v1/check with the typical case: the service
#      on one thread at 1, 4 and 16 connections (at 16 the thread is never idle), for its CPU
#      microseconds per request (from /proc, so wrk's own share is not in it) like for like with a
#      case of --jsonl -j 1; then the service with --threads <cores> at 1, 4 and <cores>
#      connections: requests per second, p50 and p99
#      latency, error answers;
#   3. the RSS of that service before and after BENCH_ANFRAGEN more requests (default 1000000).
# Each figure is the best of BENCH_LAEUFE runs (default 3): other processes on the machine only
# slow a run down. The service writes its access lines to a file, as it would in production. wrk
# is a Debian package: apt-get install wrk.
#
# usage: scripts/bench-serve.sh [BUILD_DIR]        (default: build-bench)
# environment: BENCH_JOBS (default: nproc), BENCH_FAELLE (default 100000), BENCH_SEKUNDEN (per wrk
#   run, default 10), BENCH_ANFRAGEN (default 1000000), PLUVIK_JOBS (build jobs, default: nproc)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-bench}
kerne=${BENCH_JOBS:-$(nproc)}
faelle=${BENCH_FAELLE:-100000}
sekunden=${BENCH_SEKUNDEN:-10}
anfragen=${BENCH_ANFRAGEN:-1000000}
laeufe=${BENCH_LAEUFE:-3}

command -v wrk >/dev/null || { echo "bench-serve: wrk is missing (apt-get install wrk)" >&2; exit 2; }
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUVIK_BENCH=ON >/dev/null
cmake --build "$dir" -j "${PLUVIK_JOBS:-$(nproc)}" --target pluvik_bin pluvik pluvik_bench_faelle
pluvik="$dir/bin/pluvik"

arbeit=$(mktemp -d)
dienst=""
stoppe() {
  if [ -n "$dienst" ]; then
    kill "$dienst" 2>/dev/null || true
    wait "$dienst" 2>/dev/null || true
    dienst=""
  fi
}
trap 'stoppe; rm -rf "$arbeit"' EXIT
mkdir "$arbeit/faelle"
"$dir/bin/pluvik_bench_faelle" dateien "$arbeit/faelle"
fall="$arbeit/faelle/typisch.json"
"$dir/bin/pluvik_bench_faelle" zeilen "$faelle" typisch >"$arbeit/faelle.jsonl"
printf 'wrk.method = "POST"\nwrk.headers["Content-Type"] = "application/json"\n' >"$arbeit/post.lua"
printf 'local datei = io.open("%s", "rb")\nwrk.body = datei:read("*a")\ndatei:close()\n' "$fall" >>"$arbeit/post.lua"

echo "# machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "# the typical case: $(wc -c <"$fall") bytes"
echo
echo "# pluvik check --jsonl over $faelle typical cases"
printf '%-6s %9s %10s %12s\n' jobs seconds cases/s "CPU us/case"
for j in 1 "$kerne"; do
  beste=""
  for _ in $(seq "$laeufe"); do
    /usr/bin/time -f '%e %U %S' -o "$arbeit/zeit" "$pluvik" check --jsonl --quiet -j "$j" "$arbeit/faelle.jsonl" >/dev/null || true
    if [ -z "$beste" ] || awk -v a="$(cut -d' ' -f1 "$arbeit/zeit")" -v b="${beste%% *}" 'BEGIN { exit !(a < b) }'; then
      beste=$(cat "$arbeit/zeit")
    fi
  done
  read -r s u sy <<<"$beste"
  printf '%-6s %9s %10.0f %12.1f\n' "$j" "$s" "$(awk -v n="$faelle" -v s="$s" 'BEGIN { print n / s }')" \
    "$(awk -v u="$u" -v s="$sy" -v n="$faelle" 'BEGIN { print (u + s) * 1e6 / n }')"
  [ "$j" = 1 ] && cpuJeFall=$(awk -v u="$u" -v s="$sy" -v n="$faelle" 'BEGIN { print (u + s) * 1e6 / n }')
done

# Starts the service with --threads $1; sets dienst and url.
starte() {
  stoppe
  "$pluvik" serve --listen 127.0.0.1:0 --threads "$1" 2>"$arbeit/serve.log" &
  dienst=$!
  local port=""
  for _ in $(seq 100); do
    port=$(grep -o 'http://127.0.0.1:[0-9]*' "$arbeit/serve.log" | head -n 1 | cut -d: -f3 || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "bench-serve: the service did not start:" >&2; cat "$arbeit/serve.log" >&2; exit 1; }
  url="http://127.0.0.1:$port/v1/check?name=typisch.json"
}

# CPU seconds (user + system) the service has used so far, and its RSS in kB.
cpu() { awk -v t="$(getconf CLK_TCK)" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$dienst/stat"; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$dienst/status"; }

# wrk's figures: requests, requests/s, p50 and p99 in microseconds, non-2xx answers, socket errors.
wrkLauf() {
  local verbindungen=$1 dauer=$2
  wrk -t "$(( verbindungen < 4 ? verbindungen : 4 ))" -c "$verbindungen" -d "${dauer}s" --latency -s "$arbeit/post.lua" "$url" \
    >"$arbeit/wrk.txt"
  awk '
    function us(w) { if (w ~ /us$/) return w + 0; if (w ~ /ms$/) return w * 1000; if (w ~ /s$/) return w * 1e6; return w }
    / requests in / { n = $1 }
    /^Requests\/sec/ { r = $2 }
    /^ +50%/ { p50 = us($2) }
    /^ +99%/ { p99 = us($2) }
    /Non-2xx/ { fehler = $NF }
    /Socket errors/ { sock = $0; sub(/.*errors: /, "", sock); gsub(/ /, "", sock) }
    END { printf "%s %s %s %s %s %s\n", n, r, p50, p99, fehler + 0, (sock == "" ? "none" : sock) }' "$arbeit/wrk.txt"
}

kopfzeile() {
  printf '%-12s %10s %9s %9s %10s %12s %14s %s\n' connections requests/s p50-us p99-us non-2xx "CPU us/req" \
    "x jsonl case" "socket errors"
}

# One row at $1 connections: the run with the most requests per second.
zeile() {
  local c=$1 vorher nachher n r p50 p99 fehler sock jeAnfrage beste="" lauf
  for _ in $(seq "$laeufe"); do
    vorher=$(cpu)
    read -r n r p50 p99 fehler sock < <(wrkLauf "$c" "$sekunden")
    nachher=$(cpu)
    lauf="$r $n $p50 $p99 $fehler $sock $(awk -v a="$vorher" -v b="$nachher" -v n="$n" 'BEGIN { printf "%.1f", (b - a) * 1e6 / n }')"
    if [ -z "$beste" ] || awk -v a="$r" -v b="${beste%% *}" 'BEGIN { exit !(a > b) }'; then beste=$lauf; fi
  done
  read -r r n p50 p99 fehler sock jeAnfrage <<<"$beste"
  printf '%-12s %10.0f %9.0f %9.0f %10s %12s %14.2f %s\n' "$c" "$r" "$p50" "$p99" "$fehler" "$jeAnfrage" \
    "$(awk -v a="$jeAnfrage" -v b="$cpuJeFall" 'BEGIN { print a / b }')" "$sock"
}

starte 1
wrkLauf 4 2 >/dev/null  # warm-up: heaps, connections
echo
echo "# wrk, POST /v1/check with the typical case, keep-alive, ${sekunden} s each; service --threads 1"
kopfzeile
for c in 1 4 16; do zeile "$c"; done

starte "$kerne"
wrkLauf 4 2 >/dev/null
echo
echo "# the same; service --threads $kerne"
kopfzeile
verbindungsListe="1 4"
[ "$kerne" -gt 4 ] && verbindungsListe="$verbindungsListe $kerne"
for c in $verbindungsListe; do zeile "$c"; done
echo "# goals: CPU per request <= 2 x a case in --jsonl -j 1; p99 < 1000 us at 4 connections; no error answers"
echo "# load average of the machine: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
rssVorher=$(rss)
gesamt=0
fehlerGesamt=0
laeufe=0
while [ "$gesamt" -lt "$anfragen" ] && [ "$laeufe" -lt 100 ]; do
  read -r n _ _ _ fehler _ < <(wrkLauf 4 10)
  gesamt=$((gesamt + n))
  fehlerGesamt=$((fehlerGesamt + fehler))
  laeufe=$((laeufe + 1))
done
rssNachher=$(rss)
echo "# RSS of the service: $rssVorher kB after the runs above, $rssNachher kB after $gesamt more requests" \
  "($fehlerGesamt non-2xx)"
echo "# access lines written: $(grep -c ' POST /v1/check' "$arbeit/serve.log")"
