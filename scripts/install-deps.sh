#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Quick when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libicu-dev libssl-dev openssl libcurl4-openssl-dev nlohmann-json3-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcairo2-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql wrk
  fonts-noto-cjk fonts-dejavu-core
  python3
)
# Only for regenerating the maps and photos (make content): Japanese state names, the reading
# suggester, the JPEG scaler.
if [ "${QUORREL_WITH_CONTENT:-0}" = 1 ]; then
  packages+=(iso-codes kakasi libjpeg-turbo-progs)
  command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
fi
# Only for checking the windowed build where no display exists (and playing it by mouse events).
if [ "${QUORREL_WITH_XVFB:-0}" = 1 ]; then packages+=(xvfb xauth xdotool x11-apps); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "error: these Debian packages are missing, and apt-get needs root (or sudo, which is not here):" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! { "${run[@]}" apt-get update -q && "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; }; then
  echo "error: could not install: ${missing[*]}" >&2
  exit 1
fi
