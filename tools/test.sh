#!/usr/bin/env bash
# Sets up a fresh machine, builds Throngway and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh
ctest --test-dir "${THRONGWAY_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"
