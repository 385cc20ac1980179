#!/usr/bin/env bash
# Installs what is missing, builds and runs the game.
#  - With a display: the game in a window (mouse or touch); extra arguments go to the game.
#  - Without one: level 1 played by its replay, rendered offscreen, with screenshots in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target game
if [ $# -gt 0 ]; then
  exec ./build/default/game "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/game --window --size 540x960
else
  mkdir -p out
  exec ./build/default/game --offscreen --seconds 26 --platform android \
    --data-dir out/data --input content/Replays/level1-skip.txt \
    --screenshot 60:out/first-load.png --screenshot 150:out/start-panel.png \
    --screenshot 320:out/later-load.png --screenshot 1500:out/end-panel.png
fi
