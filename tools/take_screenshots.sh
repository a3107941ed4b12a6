#!/usr/bin/env bash
# Takes the README's screenshots: the game in a window on a virtual display, the autoplay bot at the
# controls, each picture the last frame of a run of fixed length from a prepared progress store; then
# the free-roam plaza, walked by the input scripts in tools/screenshots/.
# Usage: bash tools/take_screenshots.sh [BUILD_DIR]   (writes docs/screenshot-*.png)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# A progress store that starts the given level (0-based) with the tutorial already seen.
prefs() {
  python3 - "$1" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")
level = int(sys.argv[2])
for key, value in {"SelectLevel": level, "TutorialIsShown": 1, "UnLockedLevels": 15,
                   "CurrentLevel": level, "CurrentLvlInd": level}.items():
    db.execute("INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)", (key, value))
db.commit()
PY
}

# shoot NAME LEVEL SECONDS [PLAYER]: PLAYER is "bot" (the autoplay bot, the default), "nobody" (the
# first message then stays up) or an input script in tools/screenshots/ (a player's own drags). Every
# run plays the same seed, so the pictures come out the same each time.
shoot() {
  prefs "$WORK/$1.db" "$2"
  local player=(--autoplay)
  case "${4:-bot}" in
    bot) ;;
    nobody) player=() ;;
    *) player=(--input "tools/screenshots/$4") ;;
  esac
  tests/window/run_under_xvfb.sh "$BUILD/throngway" --seed 7 --scene CoreScene_Demo "${player[@]}" --seconds "$3" \
    --dt 0.0333333 --prefs "$WORK/$1.db" --screenshot "docs/screenshot-$1.png" > "$WORK/$1.log" 2>&1 ||
    { echo "take_screenshots: $1 failed:"; tail -5 "$WORK/$1.log"; exit 1; }
  echo "docs/screenshot-$1.png"
}

shoot level-start 0 2 nobody &
shoot gate 1 5.7 &
wait
# The bot steers clear of traps: a player's drags take the crowd under the hammer, and the picture is
# the moment it strikes.
shoot trap 1 8.8 trap.jsonl &
shoot fight 1 11.4 &
wait
shoot boss 4 31 &
shoot reward 1 22.5 &
wait

# roam NAME SECONDS [SCRIPT]: the free-roam plaza, the hero walked by an input script; a fixed seed
# keeps the men's idle and cheer poses the same from one run to the next.
roam() {
  tests/window/run_under_xvfb.sh "$BUILD/throngway" --scene FreeRoam --seed 7 --seconds "$2" --dt 0.0333333 \
    --prefs :memory: ${3:+--input "$3"} --screenshot "docs/screenshot-$1.png" > "$WORK/$1.log" 2>&1 ||
    { echo "take_screenshots: $1 failed:"; tail -5 "$WORK/$1.log"; exit 1; }
  echo "docs/screenshot-$1.png"
}

roam freeroam 1 &
roam face 5.5 tools/screenshots/face_closeup.jsonl &
roam freeroam-onlookers 3.5 tools/screenshots/onlookers.jsonl &
wait
