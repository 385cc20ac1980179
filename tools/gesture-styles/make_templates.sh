#!/usr/bin/env bash
# Writes the level's gesture templates that hold several drawings of their symbol, and the shapes the
# sets refuse, from the styles tools/gesture-styles/make_styles.py draws:
#   content/GestureSet/<Symbol>.xml         drawing 1 recorded from content/GestureSet/<Symbol>.input (the
#                                           picture the draw panel shows), then one drawing per style
#   content/GestureSet/Refused/<Shape>.xml  one drawing per style of the shape
# Usage: tools/gesture-styles/make_templates.sh GESTURE_TOOL [CONTENT_DIR]
# The same tool and scripts write the same files; run it after changing a style or a symbol's script.
set -euo pipefail
export LC_ALL=C # file order, for the glob below
tool=$1 content=${2:-content}
styles=$(mktemp -d)
trap 'rm -rf "$styles"' EXIT
python3 "$(dirname "$0")/make_styles.py" templates "$styles"
for dir in "$styles"/GestureSet/*/; do
  name=$(basename "$dir")
  [ "$name" = Refused ] && continue
  "$tool" pack "$name" "$content/GestureSet/$name.xml" "$content/GestureSet/$name.input" "$dir"*.input
done
mkdir -p "$content/GestureSet/Refused"
for dir in "$styles"/GestureSet/Refused/*/; do
  name=$(basename "$dir")
  "$tool" pack "$name" "$content/GestureSet/Refused/$name.xml" "$dir"*.input
done
