#!/usr/bin/env bash
# Renders docs/screenshots/*.png: every screenshot case of the test binaries
# (suites named *ScreenshotsTest; see kirva_test_binary in tests/CMakeLists.txt),
# offscreen, through the CMake target `screenshots`.
#   scripts/screenshots.sh [BUILD_FOLDER]     (default: build-screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-screenshots}
cmake -S . -B "$build" -G Ninja -DKIRVA_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target screenshots
