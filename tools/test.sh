#!/usr/bin/env bash
# Sets up a fresh machine, then builds and tests Throngway twice, warnings as errors both times:
#   - with GCC, RelWithDebInfo, into build/ (or $THRONGWAY_BUILD_DIR);
#   - with Clang and the address and undefined-behaviour sanitizers, into build-asan/ (or
#     $THRONGWAY_ASAN_BUILD_DIR), without the benchmarks, with the fuzz targets.
# THRONGWAY_SKIP_SANITIZED=1 leaves out the second build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

echo "test: GCC, RelWithDebInfo"
# -g1: line tables are all a failing test's backtrace needs, and the build takes a third less time.
CXX=g++ bash tools/build.sh -DTHRONGWAY_WERROR=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
ctest --test-dir "${THRONGWAY_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"

if [ "${THRONGWAY_SKIP_SANITIZED:-0}" != "1" ]; then
  echo "test: Clang, address and undefined-behaviour sanitizers"
  # -O1 -g1: sanitizer reports keep their lines, and two cores build it in time. The fuzz targets run
  # a few seconds each on their seeds. The level balance plays the same code as the first build's did,
  # 832 games of it, so it runs there only.
  CXX=clang++ THRONGWAY_BUILD_DIR="${THRONGWAY_ASAN_BUILD_DIR:-build-asan}" bash tools/build.sh \
    -DTHRONGWAY_WERROR=ON -DTHRONGWAY_SANITIZE=ON -DTHRONGWAY_BENCH=OFF -DTHRONGWAY_FUZZ=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  ctest --test-dir "${THRONGWAY_ASAN_BUILD_DIR:-build-asan}" --output-on-failure --parallel "$(nproc)" \
    -E 'levels\.balance'
fi
