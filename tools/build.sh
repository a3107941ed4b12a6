#!/usr/bin/env bash
# Configures and builds Throngway into build/ (or $THRONGWAY_BUILD_DIR). Extra arguments go to cmake's
# configure step, e.g. -DTHRONGWAY_SANITIZE=ON; $THRONGWAY_BUILD_TARGET builds one target only.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${THRONGWAY_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
if [ -n "${THRONGWAY_BUILD_TARGET:-}" ]; then
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "$THRONGWAY_BUILD_TARGET"
else
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
fi
