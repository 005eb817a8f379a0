#!/usr/bin/env bash
# Builds and runs the benchmarks against SQLite and a throwaway PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/packages.sh
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build-bench" -j "$(nproc)"
work=$(mktemp -d "${TMPDIR:-/tmp}/kirva-bench.XXXXXX")
trap 'scripts/postgres-cluster.sh stop "$work/pg"; rm -rf "$work"' EXIT INT TERM
export KIRVA_TEST_PG_URL=$(scripts/postgres-cluster.sh start "$work/pg")
for b in "$root"/build-bench/bench/kirva_*_bench; do "$b" "$@"; done
# Workstations as processes on one database: the load curve and its checks.
scripts/loadbench.sh "$root/build-bench"
# The preview against a published offline ZPL renderer on the same labels (skipped when it cannot run).
bench/preview/npm-renderer.sh "$root/build-bench/bench/kirva_preview_bench"
# KIRVA_BENCH_SOAK=1: the 10,000-label soak too, on this build and server.
if [ "${KIRVA_BENCH_SOAK:-0}" = 1 ]; then
  KIRVA_SOAK_BUILD="$root/build-bench" KIRVA_SOAK_NO_BUILD=1 scripts/soak.sh
fi
