#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
# Safe to run again: with everything present it only asks dpkg and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  fonts-dejavu-core fonts-ipafont-gothic
  libbox2d-dev libimgui-dev
  libssl-dev zlib1g-dev nlohmann-json3-dev libmsgpack-cxx-dev
  libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libicu-dev
  nginx
  libdtl-dev libzip-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The network tests check the wire format and the save store with independent tools.
  python3 openssl gzip sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  # sudo may ask for the password once; that is the only question this script asks.
  SUDO=(sudo)
else
  echo "error: these packages are missing and I can neither run as root nor use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as an administrator: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
