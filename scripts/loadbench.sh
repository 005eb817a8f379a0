#!/usr/bin/env bash
# The plant-scale load curve: N workstations as separate processes
# (kirva-loadbench station), each running label requests through the engine
# with every switch on and its own printer on 127.0.0.1, against one PostgreSQL
# database for each N; then 4 stations on one SQLite file. Each case gets a fresh
# database with the demo plant; every station starts at the same moment and runs
# for the same time; the check prints the case's figures (printed labels per
# second in total, median and 99th percentile per label) and fails on any
# repeated box number or lot entry id, a label that reached a printer without
# its records or the reverse, an undo without its reason, or a busy database
# reaching an operator.
#   scripts/loadbench.sh BUILD_FOLDER
# Environment: KIRVA_TEST_PG_URL (the server, as for the benchmarks),
# KIRVA_LOAD_SECONDS (per case, default 15), KIRVA_LOAD_STATIONS (PostgreSQL
# cases, default "1 4 16 32"; empty: none), KIRVA_LOAD_SQLITE_STATIONS (default 4; 0: none),
# KIRVA_LOAD_PAUSE_MS (the confirmation pause, default 0).
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
driver="$build/bench/load/kirva-loadbench"
seconds=${KIRVA_LOAD_SECONDS:-15}
: "${KIRVA_TEST_PG_URL:?the PostgreSQL server for the load curve}"

work=$(mktemp -d "${TMPDIR:-/tmp}/kirva-load.XXXXXX")
template=""
cleanup() {
  if [ -n "$template" ]; then
    psql "$KIRVA_TEST_PG_URL" -qAt -c "DROP DATABASE IF EXISTS $template WITH (FORCE)" >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One schema-installed template for every case, unless the caller has one.
if [ -z "${KIRVA_TEST_PG_TEMPLATE:-}" ]; then
  template="kirva_load_tpl_$$"
  psql "$KIRVA_TEST_PG_URL" -qAt -c "CREATE DATABASE $template" >/dev/null
  "$build/apps/kirva-db/kirva-db" init --database "${KIRVA_TEST_PG_URL%/postgres}/$template" >/dev/null
  export KIRVA_TEST_PG_TEMPLATE=$template
fi
# Scratch SQLite files go into this run's folder.
export TMPDIR="$work"

status=0
run_case() {  # $1: sqlite|postgresql, $2: stations
  local backend=$1 n=$2 url drop i pids=() failed=0
  { read -r url; read -r drop; } < <("$driver" prepare --backend "$backend")
  local out="$work/$backend-$n"
  mkdir -p "$out"
  # Every station starts at the same moment, once all of them have had time to connect.
  local start=$(($(date +%s%3N) + 1000 + 150 * n))
  for i in $(seq 1 "$n"); do
    KIRVA_LOAD_DATABASE="$url" "$driver" station --name "$i" --seconds "$seconds" --start-at "$start" \
      --pause-ms "${KIRVA_LOAD_PAUSE_MS:-0}" \
      >"$out/station-$i.json" 2>"$out/station-$i.log" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "station $((i + 1)) failed:" >&2
      cat "$out/station-$((i + 1)).log" >&2
      failed=1
    fi
  done
  KIRVA_LOAD_DATABASE="$url" "$driver" check "$out"/station-*.json || failed=1
  "$driver" drop "$drop"
  [ $failed -eq 0 ] || status=1
}

echo "== load: stations as processes, every switch on, ${seconds} s per case, pause ${KIRVA_LOAD_PAUSE_MS:-0} ms"
for n in ${KIRVA_LOAD_STATIONS-1 4 16 32}; do run_case postgresql "$n"; done
sqlite_stations=${KIRVA_LOAD_SQLITE_STATIONS:-4}
[ "$sqlite_stations" -eq 0 ] || run_case sqlite "$sqlite_stations"
exit $status
