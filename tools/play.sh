#!/usr/bin/env bash
# Sets up a fresh machine, builds Throngway and plays it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
exec "${THRONGWAY_BUILD_DIR:-build}/throngway" "$@"
