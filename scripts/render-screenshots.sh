#!/usr/bin/env bash
# Runs the screenshot cases (test suites named *ScreenshotsTest, SQLite) of the
# given test binaries, offscreen, writing their pictures into FOLDER. Called by
# the CMake target `screenshots`; a case that fails fails the target.
#   render-screenshots.sh FOLDER BINARY...
set -euo pipefail
folder=${1:?folder}
shift
mkdir -p "$folder"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
for binary in "$@"; do
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" KIRVA_SCREENSHOTS_DIR="$folder" \
    "$binary" --gtest_filter='*ScreenshotsTest.*'
done
ls -l "$folder"
