#!/usr/bin/env bash
# One table, in one run, of our classification beside the $P authors' JavaScript reference on the
# same drawings: participant s01's fast and slow drawings but the first of each symbol (288), against
# 16 templates (the first medium drawing of each symbol) and 160 (all ten medium drawings of each).
# Every kernel of every build that is there: x86 (build/default), WebAssembly under node
# (build/web-obj, scripts/web.sh --build-only) and Arm under qemu (build/arm, scripts/test.sh arm;
# emulated, so its times say little of a phone). Usage: bench/peer/recognizer-table.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds="${1:-20}"
logs=tests/data/unistroke-logs/s01
peer=../shared/bench/pdollar-peer
sets=$(mktemp -d)
trap 'rm -rf "$sets"' EXIT
mkdir "$sets/16" "$sets/160"
cp "$logs"/medium/*01.xml "$sets/16/"
cp "$logs"/medium/*.xml "$sets/160/"
mapfile -t drawings < <(ls "$logs"/fast/*.xml "$logs"/slow/*.xml | grep -v '01\.xml$')

echo "| build | kernel | 16: match us | 16: normalise + match us | 160: match us | 160: normalise + match us |"
echo "|---|---|---|---|---|---|"
# rows BUILD COMMAND...: a row for each kernel of the gesture-tool that COMMAND starts.
rows() {
  local build="$1"; shift
  local kernels
  kernels=$("$@" bench "$sets/16" "${drawings[0]}" --path '?' 2>&1 | sed -n 's/.*have:\(.*\))$/\1/p') || true
  for k in $kernels; do
    local cells=""
    for n in 16 160; do
      local out
      out=$("$@" bench "$sets/$n" "${drawings[@]}" --rounds "$rounds" --path "$k")
      cells+=" $(sed -n 's/^match_us //p' <<<"$out") | $(sed -n 's/^normalise_match_us //p' <<<"$out") |"
    done
    echo "| $build | $k |$cells"
  done
}
x86=build/default/tools/gesture-tool/gesture-tool
wasm=build/web-obj/tools/gesture-tool/gesture-tool.js
arm=build/arm/tools/gesture-tool/gesture-tool
[ -x "$x86" ] && rows "x86-64 native" "$x86"
[ -f "$wasm" ] && rows "WebAssembly, node $(node --version)" node "$wasm"
[ -x "$arm" ] && rows "aarch64 under qemu (emulated)" qemu-aarch64 "$arm"

js16=$(node bench/peer/pdollar-time.js "$peer/pdollar.js" "$sets/16" "${drawings[@]}" | sed -n 's/.*median_us \([0-9.]*\).*/\1/p')
js160=$(node bench/peer/pdollar-time.js "$peer/pdollar.js" "$sets/160" "${drawings[@]}" | sed -n 's/.*median_us \([0-9.]*\).*/\1/p')
echo "| JavaScript reference, node $(node --version) | \$P | | $js16 | | $js160 |"
echo
echo "The reference's own timer (mean, 16 templates): $(node "$peer/time_peer.js" "$peer/pdollar.js" "$logs/.." s01)"
