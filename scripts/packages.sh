#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing. Sourced or run.
set -euo pipefail

# libboost-dev: SOCI's headers include Boost (SOCI_HAVE_BOOST). cups-client:
# lpstat and lpadmin of the private test scheduler. libzint-dev, zlib1g-dev and
# fonts-dejavu-core: bar codes, compressed graphics and text of the label
# preview; zbar-tools: its tests read the bar codes back. clang-format:
# ./test's format check. clang and libclang-rt-14-dev: the fuzz targets
# (libFuzzer and the sanitizers' runtimes).
KIRVA_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-qpa-plugins libgl-dev libxkbcommon-dev
  libsoci-dev libboost-dev libpq-dev libsqlite3-dev
  postgresql-15 postgresql-15-orafce
  libcups2-dev cups cups-client locales
  nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev libzint-dev
  zlib1g-dev fonts-dejavu-core zbar-tools
  clang-format clang libclang-rt-14-dev
)

missing=()
for p in "${KIRVA_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
