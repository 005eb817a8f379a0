#!/usr/bin/env bash
# Renders docs/screenshots/*.png (error dialog, standard message box and the
# accounting-inconsistency screen, in Portuguese, Spanish and English) with the
# offscreen platform, through the forms tests' screenshot case.
#   scripts/screenshots.sh [BUILD_FOLDER]     (default: build-screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-screenshots}
cmake -S . -B "$build" -G Ninja -DKIRVA_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target kirva_forms_tests
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" KIRVA_SCREENSHOTS_DIR="$(pwd)/docs/screenshots" \
  "$build/tests/kirva_forms_tests" --gtest_filter='Sqlite/ScreenshotsTest.*'
ls -l docs/screenshots
