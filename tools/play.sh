#!/usr/bin/env bash
# Sets up a fresh machine, builds the game (only the game: not the tests or the benchmarks) and plays
# it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
THRONGWAY_BUILD_TARGET=throngway bash tools/build.sh
exec "${THRONGWAY_BUILD_DIR:-build}/throngway" "$@"
