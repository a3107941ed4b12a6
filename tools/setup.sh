#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Throngway need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

PACKAGES=(
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool libstb-dev glslang-tools python3
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libhersheyfont-dev hershey-fonts-data
)

# The web build's toolchain and the browser its test runs in, only when asked for.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten node-acorn nodejs tcl chromium dpkg-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: every package is present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
