#!/usr/bin/env bash
# The path ./run takes, headless: a fresh demo plant in a new data folder, the
# reference host on its default database (the demo plant), the overview shown
# offscreen and rendered to a picture, every step ending cleanly.
#   run_path_test.sh KIRVA_DB KIRVA_HOST
set -euo pipefail
kirva_db=$1
kirva_host=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/kirva" "$work/runtime"
chmod 700 "$work/runtime"

"$kirva_db" init --database "sqlite:$work/data/kirva/demo.db" --demo

# Under AddressSanitizer the host skips leak checking: allocations of the
# unloaded plug-in cannot be matched to the suppressions by module.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# No display and no platform chosen: the plug-in must pick the offscreen one itself.
output=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
  timeout 120 "$kirva_host" --screenshot "$work/overview.png" 2>&1) || {
  echo "$output"
  echo "kirva-host failed"
  exit 1
}
echo "$output"
for line in "cycle 1: DBSync ok, session rows left 0" "cycle 1: overview closed" "cycle 1: unloaded"; do
  grep -qF "$line" <<<"$output" || { echo "missing: $line"; exit 1; }
done
# A PNG of the maximised screen: its width (bytes 16-19 of the header) spans the screen.
signature=$(od -An -tx1 -N8 "$work/overview.png" | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || { echo "not a PNG: $signature"; exit 1; }
width=$(od -An -tu1 -j16 -N4 "$work/overview.png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
[ "$width" -ge 640 ] || { echo "screenshot only $width pixels wide: the overview was not maximised"; exit 1; }
echo "screenshot $width pixels wide, $(stat -c %s "$work/overview.png") bytes"

# The same with the host's own window (--non-modal): its button opens the overview.
output=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
  timeout 120 "$kirva_host" --non-modal --screenshot "$work/non-modal.png" 2>&1) || {
  echo "$output"
  echo "kirva-host --non-modal failed"
  exit 1
}
grep -qF "cycle 1: 1 overview(s) opened, 0 failed" <<<"$output" || { echo "$output"; exit 1; }
[ -s "$work/non-modal.png" ] || { echo "no non-modal screenshot"; exit 1; }
