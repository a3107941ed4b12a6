#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, drawn by Mesa's software renderer, so the window
# tests need no screen (CI has none).
set -euo pipefail
if ! command -v xvfb-run > /dev/null; then
  echo "run_under_xvfb: xvfb-run is missing; run tools/setup.sh" >&2
  exit 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY
# A random first display number keeps runs that start at the same moment off each other's display.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
