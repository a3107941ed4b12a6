#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, throngway.js, .wasm and the packed
# .data) with Emscripten from Debian's packages. `--serve PORT` then serves it on 127.0.0.1:PORT.
set -euo pipefail
cd "$(dirname "$0")/.."
SERVE_PORT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) SERVE_PORT="${2:?--serve needs a port}"; shift 2 ;;
    *) echo "web.sh: unknown argument $1 (use --serve PORT)" >&2; exit 2 ;;
  esac
done

bash tools/setup.sh --web
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
bash tools/web_deps.sh
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web --target throngway --parallel "$(nproc)"
cp web/index.html web/shell.js build-web/
echo "web build: $(du -ch build-web/throngway.{js,wasm,data} | tail -1 | cut -f1) in build-web/"

if [ -n "$SERVE_PORT" ]; then
  exec python3 tools/web_serve.py build-web --port "$SERVE_PORT"
fi
