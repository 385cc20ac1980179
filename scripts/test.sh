#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: scripts/test.sh [preset]
#   scripts/test.sh web   builds the web page, runs the recognizer's tests in WebAssembly under node, the
#                         page build's own tests, and plays the page in headless chromium (tests/web/play.mjs,
#                         drawing.mjs, audio.mjs, controls.mjs)
#   scripts/test.sh arm   builds the recognizer and its tests for 64-bit Arm and runs them under qemu
#   scripts/test.sh fuzz  fuzzes the content readers with libFuzzer under the sanitizers, a few minutes each
#                         (scripts/fuzz.sh; FUZZ_SECONDS=N per target)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
if [ "$preset" = "arm" ]; then
  exec bash scripts/arm-test.sh
fi
if [ "$preset" = "fuzz" ]; then
  exec bash scripts/fuzz.sh
fi
if [ "$preset" = "web" ]; then
  bash scripts/web.sh --build-only
  # The recognizer's tests in WebAssembly under node: its SIMD kernel against the plain path.
  node build/web-obj/tests/test_platform_recognizer.js
  # The page's content step: what it leaves out, the font subset and its glyph check (Debian's python).
  /usr/bin/python3 tests/web/page_test.py
  bash scripts/web-setup.sh --browser
  node tests/web/play.mjs
  # Drawing by touch: presses from outside the draw area, and the phone turned while a drawing is up.
  node tests/web/drawing.mjs
  # The page's sound: no output before the first touch, the mix after it.
  node tests/web/audio.mjs
  # The player's controls on the page: back and a hidden page pause, the sound switch lasts a reload.
  exec node tests/web/controls.mjs
fi
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
