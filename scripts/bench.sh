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
for b in "$root"/build-bench/bench/kirva_*_bench; do "$b" "$@" | tee -a "$work/bench.txt"; done
# The targets' figures of this run: one statement through the layer against
# SOCI alone (medians of the per-iteration ratios, the two run in turn), and a
# label with every switch on (the engine's work plus validation) against the
# 800 ms confirmation pause.
awk '
  function counter(line, name) {
    if (!match(line, name "=[0-9.e+-]+")) return "?"
    return substr(line, RSTART + length(name) + 1, RLENGTH - length(name) - 1)
  }
  /^BM_[A-Za-z]+_LayerVsSoci/ {
    split($1, n, "_")
    printf "One statement, %s (target at most 1.10x): layer / SOCI prepared once: wall %sx, CPU %sx; layer / SOCI one-off: wall %sx, CPU %sx\n",
      n[2], counter($0, "wall_ratio_soci_prepared"), counter($0, "cpu_ratio_soci_prepared"),
      counter($0, "wall_ratio_soci_oneoff"), counter($0, "cpu_ratio_soci_oneoff")
  }
  /^BM_EngineRun100Labels_/ { split($1, n, "[_/]"); engine[n[3]] = counter($0, "ms_per_label") }
  /^BM_ValidationEverySwitchOn_/ { split($1, n, "[_/]"); validation[n[3]] = counter($0, "ms_per_label") }
  END {
    for (b in engine)
      if (b in validation)
        printf "A label with every switch on, %s (target at most 1%% = 8 ms): engine %.2f ms + validation %.2f ms = %.2f ms = %.2f%% of the 800 ms pause\n",
          b, engine[b], validation[b], engine[b] + validation[b], (engine[b] + validation[b]) / 8
  }' "$work/bench.txt"
# Workstations as processes on one database: the load curve and its checks.
scripts/loadbench.sh "$root/build-bench"
# The preview against a published offline ZPL renderer on the same labels (skipped when it cannot run).
bench/preview/npm-renderer.sh "$root/build-bench/bench/kirva_preview_bench"
# KIRVA_BENCH_SOAK=1: the 10,000-label soak too, on this build and server.
if [ "${KIRVA_BENCH_SOAK:-0}" = 1 ]; then
  KIRVA_SOAK_BUILD="$root/build-bench" KIRVA_SOAK_NO_BUILD=1 scripts/soak.sh
fi
