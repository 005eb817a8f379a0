#!/usr/bin/env bash
# The soak: 10,000 box labels (KIRVA_SOAK_LABELS) in runs that three requesters
# (KIRVA_SOAK_REQUESTERS) ask for at once, with faults injected at random, on
# SQLite and PostgreSQL. The seed is KIRVA_SOAK_SEED, else a new one, printed
# either way so a failing soak can be run again. The test itself checks that
# every label was printed, undone with its reason or (database lost) kept whole
# with it, that box numbers are unique and that runs were admitted first come,
# first served; this script checks that memory stays flat: resident memory at
# the end at most a tenth (and never less than 8 MB) above what it was after
# the first tenth of the labels.
#
#   scripts/soak.sh                      Release build in build-soak, throwaway PostgreSQL
#   KIRVA_SOAK_BUILD=build KIRVA_SOAK_NO_BUILD=1 scripts/soak.sh   an existing build
#   KIRVA_TEST_PG_URL=...                use that server instead of a throwaway one
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${KIRVA_SOAK_BUILD:-$root/build-soak}
if [ -z "${KIRVA_SOAK_NO_BUILD:-}" ]; then
  scripts/packages.sh
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)" --target kirva_engine_fault_tests
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kirva-soak.XXXXXX")
cleanup() {
  if [ -d "$work/pg" ]; then scripts/postgres-cluster.sh stop "$work/pg"; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
if [ -z "${KIRVA_TEST_PG_URL:-}" ]; then
  KIRVA_TEST_PG_URL=$(scripts/postgres-cluster.sh start "$work/pg")
  export KIRVA_TEST_PG_URL
fi
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export KIRVA_SOAK_LABELS=${KIRVA_SOAK_LABELS:-10000}
export KIRVA_SOAK_SEED=${KIRVA_SOAK_SEED:-$(( $(date +%s%N) % 1000000007 ))}

"$build/tests/kirva_engine_fault_tests" --gtest_filter='*SoakTest*' | tee "$work/soak.log"

# "[ soak ] SQLite: ... rss_kb start S warm W end E", one line per backend.
awk '/^\[ soak \] .*rss_kb/ {
       for (i = 1; i < NF; i++) { if ($i == "warm") warm = $(i + 1); if ($i == "end") end = $(i + 1) }
       allowed = warm / 10; if (allowed < 8192) allowed = 8192
       verdict = (end - warm <= allowed) ? "flat" : "GROWING"
       backend = $4; sub(/:$/, "", backend)
       printf "soak memory %s: %d KB after the first tenth, %d KB at the end: %s\n", backend, warm, end, verdict
       if (verdict != "flat") bad = 1; seen++
     }
     END { if (seen != 2) { print "soak: no figures from both backends"; exit 1 } exit bad }' "$work/soak.log"
