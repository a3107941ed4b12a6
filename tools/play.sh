#!/usr/bin/env bash
# Sets up a fresh machine, builds the game (only the game: not the tests or the benchmarks) and plays
# it. Extra arguments go to the game. The build's own output is kept out of the game's story: it goes to
# a file, shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
BUILD_DIR="${THRONGWAY_BUILD_DIR:-build}"
mkdir -p "$BUILD_DIR"
echo "play: building the game (output in $BUILD_DIR/play-build.log)"
if ! THRONGWAY_BUILD_TARGET=throngway bash tools/build.sh > "$BUILD_DIR/play-build.log" 2>&1; then
  cat "$BUILD_DIR/play-build.log"
  echo "play: the build failed" >&2
  exit 1
fi
exec "$BUILD_DIR/throngway" "$@"
