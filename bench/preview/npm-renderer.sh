#!/usr/bin/env bash
# Measures a published offline ZPL renderer on the labels kirva_preview_bench
# renders, in the same run: the npm package zpl-renderer-js (a WebAssembly
# build of a Go renderer) under Node, CPU time per label at 203 and 600 dpi.
# It is installed into a temporary folder for this run only and is never a
# dependency of the product. Without node/npm, or when the package does not
# install, the comparison is skipped (exit 0).
# Usage: bench/preview/npm-renderer.sh PATH/TO/kirva_preview_bench
set -euo pipefail
bench=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "zpl-renderer-js: node or npm missing, comparison skipped"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kirva-npm-renderer.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" --write-labels="$work"
if ! (cd "$work" && timeout 300 npm install --no-audit --no-fund --ignore-scripts --silent zpl-renderer-js@3.4.0 \
        >/dev/null 2>&1); then
  echo "zpl-renderer-js: did not install, comparison skipped"
  exit 0
fi
cp "$here/npm-renderer.mjs" "$work/"
(cd "$work" && node npm-renderer.mjs)
