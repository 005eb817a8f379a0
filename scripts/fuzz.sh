#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and libFuzzer under
# AddressSanitizer + UndefinedBehaviorSanitizer in build-fuzz/, then runs each
# one for a bounded time, one after the other, starting from its seed corpus.
# New inputs go to a scratch folder, never into the repository; a failing
# input is saved in that folder's artifacts and the script fails. Keep a
# failing input as a regression case: copy it into fuzz/corpus/<target>/.
#   scripts/fuzz.sh [--seconds N] [--runs N] [--keep DIR] [target...]   (default: 8 s each, every target)
# With --runs each target stops after that many inputs (the ZPL preview, which
# draws a whole label per input, after a fortieth of them) or at --seconds,
# whichever comes first. With the fixed seed the inputs are the same on every
# machine: a slower one tries a prefix of what a faster one tries.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=8
# A fixed seed: a run repeats the mutations of the last one as far as its time allows.
seed=${KIRVA_FUZZ_SEED:-1}
keep=""
runs=""
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n '/^set(KIRVA_FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt |
    tr ' ()' '\n\n\n' | grep -v -e '^$' -e '^set$' -e '^KIRVA_FUZZ_TARGETS$')
fi

build="$root/build-fuzz"
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=-O1 -g1" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

work=${keep:-$(mktemp -d "${TMPDIR:-/tmp}/kirva-fuzz.XXXXXX")}
[ -z "$keep" ] && trap 'rm -rf "$work"' EXIT
failed=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/new" "$work/$t/artifacts"
  limit=()
  if [ -n "$runs" ]; then
    if [ "$t" = zpl_preview ]; then limit=(-runs=$((runs / 40))); else limit=(-runs="$runs"); fi
  fi
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "== fuzz $t (${seconds}s)"
  # -timeout: an input that takes this long is a hang, which fails like a crash.
  # Fontconfig and Qt keep allocations for the life of the process (tests/lsan.supp).
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    "$build/fuzz_$t" -max_total_time="$seconds" -seed="$seed" "${limit[@]}" -timeout=10 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$work/$t/artifacts/" \
    "$work/$t/new" "fuzz/corpus/$t" >"$work/$t/log" 2>&1; then
    grep -E -m 30 -e 'property broken|runtime error|ERROR:|SUMMARY|Test unit written|^ *#[0-9]+ .* in kirva' \
      -A 3 "$work/$t/log" || tail -n 40 "$work/$t/log"
    echo "fuzz target $t failed; inputs: $work/$t/artifacts/" >&2
    failed+=("$t")
    [ -z "$keep" ] && trap - EXIT  # keep the failing inputs
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$t/log" | tail -n 2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failing fuzz targets: ${failed[*]}" >&2
  exit 1
fi
