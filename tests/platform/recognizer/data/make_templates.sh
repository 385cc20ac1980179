#!/bin/sh
# Regenerates the test templates with gesture-tool record, from points computed here.
# usage: make_templates.sh path/to/gesture-tool
set -e
tool=${1:?usage: make_templates.sh path/to/gesture-tool}
cd "$(dirname "$0")"

# Heart: the classic heart curve, one stroke from the top dip around and back, 80 samples.
# Template Y grows downward, so the curve's upward y is negated.
awk 'BEGIN { print "# heart, one stroke"; pi = 3.14159265358979;
  for (i = 0; i <= 80; i++) { t = 2 * pi * i / 80; s = sin(t);
    x = 16 * s * s * s; y = 13 * cos(t) - 5 * cos(2 * t) - 2 * cos(3 * t) - cos(4 * t);
    printf "%.1f %.1f 0\n", 400 + 10 * x, 600 - 10 * y } }' | "$tool" record Heart heart.xml

# Check: down to the right, then a longer stroke up to the right, one stroke, a point every ~4 px.
awk 'BEGIN { print "# check mark, one stroke";
  for (i = 0; i <= 15; i++) printf "%.1f %.1f 0\n", 100 + 4 * i, 500 + 5.2 * i;
  for (i = 1; i <= 40; i++) printf "%.1f %.1f 0\n", 160 + 4.5 * i, 578 - 7 * i }' | "$tool" record Check check.xml

# Cross: two strokes, top-left to bottom-right, then top-right to bottom-left.
awk 'BEGIN { print "# cross, two strokes";
  for (i = 0; i <= 30; i++) printf "%.1f %.1f 0\n", 200 + 5 * i, 200 + 5 * i;
  print "";
  for (i = 0; i <= 30; i++) printf "%.1f %.1f 1\n", 350 - 5 * i, 200 + 5 * i }' | "$tool" record Cross~1 cross.xml
