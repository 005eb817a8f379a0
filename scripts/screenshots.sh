#!/usr/bin/env bash
# Renders docs/screenshots/*.png (error dialog, standard message box, the
# accounting-inconsistency screen, the search dialogs and a listing page, the
# entry-grid base form with its listing and the criteria filter, in
# Portuguese, Spanish and English) with the offscreen platform, through the
# forms tests' screenshot cases.
#   scripts/screenshots.sh [BUILD_FOLDER]     (default: build-screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-screenshots}
cmake -S . -B "$build" -G Ninja -DKIRVA_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target kirva_forms_tests
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
# One forms-test case writes one group of screenshots.
forms_case() {
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" KIRVA_SCREENSHOTS_DIR="$(pwd)/docs/screenshots" \
    "$build/tests/kirva_forms_tests" --gtest_filter="$1"
}
shared_dialogs() { forms_case 'Sqlite/ScreenshotsTest.*'; }
# The four search dialogs and the first page of a listing.
search_dialogs() { forms_case 'Sqlite/SearchScreenshotsTest.*'; }
# The entry-grid base form, the listing its print button makes, and the criteria filter.
entry_grid_and_filter() { forms_case 'Sqlite/EntryGridScreenshotsTest.*'; }
shared_dialogs
search_dialogs
entry_grid_and_filter
ls -l docs/screenshots

# The product pre-label screen on the demo plant's pieces line.
product_prelabel_screenshots() {
  cmake --build "$build" -j2 --target kirva_prelabel_tests
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" KIRVA_SCREENSHOTS_DIR="$(pwd)/docs/screenshots" \
    "$build/tests/kirva_prelabel_tests" --gtest_filter='Sqlite/ProductScreenshotsTest.*'
}
product_prelabel_screenshots

# The pre-label overview (order-mode line) and the quantity pre-label screen
# (three rows sent to a fake printer) on the demo plant.
overview_and_quantity_screenshots() {
  cmake --build "$build" -j2 --target kirva_prelabel_tests
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" KIRVA_SCREENSHOTS_DIR="$(pwd)/docs/screenshots" \
    "$build/tests/kirva_prelabel_tests" --gtest_filter='Sqlite/PreLabelScreenshotsTest.*'
}
overview_and_quantity_screenshots
