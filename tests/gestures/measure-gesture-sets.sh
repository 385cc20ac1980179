#!/usr/bin/env bash
# Checks every gesture set of the level, then makes up drawings of each of its symbols and counts how
# many the set recognises.
#   measure-gesture-sets.sh GESTURE_TOOL CONTENT_DIR OUT_DIR [COUNT] [SEED]
# For each set content/GestureSet/Scenario_*.json and each of its symbols' templates GestureSet/NAME,
# the template's own script GestureSet/NAME.input is varied into COUNT drawings (default 12, seed 1)
# under OUT_DIR/SET/NAME, and the set must recognise every one as the symbol it was meant to be.
# Prints the check's verdict and one table row per symbol; exits 1 when a check finds a problem or a set
# misses a drawing, 2 on a tool error.
set -euo pipefail
tool=$1 content=$2 out=$3 count=${4:-12} seed=${5:-1}
status=0
shopt -s nullglob
sets=("$content"/GestureSet/Scenario_*.json)
if [ ${#sets[@]} -eq 0 ]; then echo "no gesture sets in $content/GestureSet" >&2; exit 2; fi
for set in "${sets[@]}"; do
  name=$(basename "$set" .json)
  rc=0
  "$tool" --content "$content" check "$set" || rc=$?
  if [ $rc -eq 2 ]; then exit 2; fi
  if [ $rc -ne 0 ]; then status=1; fi
  # The symbols: entries whose index starts a choice (0 or 1); the other entries are shapes the set
  # refuses, which no drawing is meant as. The shipped sets write one entry per line.
  templates=$(grep -E '"index": *[01][^0-9]' "$set" | grep -o '"gestureTextAsset": *"[^"]*"' |
              sed 's/.*: *"\(.*\)"/\1/')
  if [ -z "$templates" ]; then echo "$set: no entries" >&2; exit 2; fi
  dirs=()
  for t in $templates; do
    script="$content/$t.input"
    [ -f "$script" ] || { echo "$set: $t has no drawing script $script" >&2; exit 2; }
    dir="$out/$name/$(basename "$t")"
    rm -rf "$dir"
    "$tool" vary "$script" "$dir" --count "$count" --seed "$seed" >/dev/null || exit 2
    dirs+=("$dir")
  done
  rc=0
  "$tool" --content "$content" measure "$set" "${dirs[@]}" || rc=$?
  if [ $rc -eq 2 ]; then exit 2; fi
  if [ $rc -ne 0 ]; then status=1; fi
done
exit $status
