#!/usr/bin/env bash
# Installs what is missing, builds and runs the game.
#  - With a display: the game in a window (mouse or touch); extra arguments go to the game.
#  - Without one: level 1 played by its replay offscreen, with screenshots and a contact sheet in out/.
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
  # Level 1 by its replay, rendered offscreen only in the frames worth a picture (the replay's "# shot"
  # lines: the start panel, each scene's drawing and ending, the end panel); then a contact sheet of them.
  replay=content/Replays/level1-first.txt
  cmake --build --preset default --target contact-sheet
  rm -rf out/data
  mkdir -p out
  # The replay's last line ends the run once the end panel is up.
  shots=() pictures=()
  while read -r _ _ name frame; do
    shots+=(--screenshot "${frame#f}:out/$name.png")
    pictures+=("out/$name.png")
  done < <(grep '^# shot ' "$replay")
  ./build/default/game --offscreen --draw-only-shots --platform android \
    --data-dir out/data --input "$replay" "${shots[@]}"
  ./build/default/tools/contact-sheet/contact-sheet out/contact-sheet.png --columns 6 "${pictures[@]}"
fi
