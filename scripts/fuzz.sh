#!/usr/bin/env bash
# Coverage-guided fuzzing of the readers hostile content reaches (docs/fuzzing.md): builds the libFuzzer
# targets of fuzz/ with Debian's clang and the address and undefined-behaviour sanitizers (preset fuzz),
# makes each a seed corpus and a dictionary from content/, and runs each in turn.
#   scripts/fuzz.sh [TARGET...]     targets: json gesture input_script png font scene (default: all)
#   FUZZ_SECONDS=N                  seconds per target (default 180)
#   FUZZ_JOBS=N                     parallel fuzzing processes per target (default 1)
# The corpus a run grows is kept in build/fuzz/corpus/TARGET and seeds the next run; an input that
# crashes, hangs or trips a sanitizer is saved in build/fuzz/findings/TARGET and fails the run (exit 1).
# Each target ends with one line: its executions and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

# clang, its runtime libraries (libFuzzer, the sanitizers) and the symbolizer, by package name.
packages=(clang libclang-rt-14-dev llvm cmake ninja-build python3)
source scripts/packages.sh
ensure_packages "${packages[@]}"
bash scripts/setup.sh

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-6}"

seconds="${FUZZ_SECONDS:-180}"
jobs="${FUZZ_JOBS:-1}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(json gesture input_script png font scene)
out="$root/build/fuzz"
font="${QUILL_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}"

# Seeds: what the game reads, from content/ (the font from the system, as the game finds it). The scene
# target's inputs are a scene file, a line "%%" and a pointer script.
seed() {
  local t="$1" d="$out/seeds/$1"
  rm -rf "$d" && mkdir -p "$d"
  case "$t" in
    json) find content -name '*.json' -exec cp --backup=numbered -t "$d" {} + ;;
    gesture) cp content/GestureSet/*.xml tests/platform/recognizer/data/*.xml "$d" ;;
    input_script) cp content/GestureSet/*.input content/Replays/*.txt "$d" ;;
    png) find content -name '*.png' -exec cp --backup=numbered -t "$d" {} + ;;
    font) [ -f "$font" ] && cp "$font" "$d" ;;
    scene)
      for f in content/Scenes/*.scene.json; do
        { cat "$f"; printf '\n%%%%\n'; head -80 content/Replays/level1-first.txt; } >"$d/$(basename "$f" .scene.json)"
      done ;;
  esac
}

# A dictionary of the words content is made of: keys, type names, resource paths; tags of the binary formats.
dictionary() {
  local t="$1" f="$out/dict/$1.dict"
  mkdir -p "$out/dict"
  case "$t" in
    json | scene)
      python3 - "$f" <<'EOF'
import json, pathlib, sys
words = set()
def walk(v):
    if isinstance(v, dict):
        for k, x in v.items():
            words.add(k); walk(x)
    elif isinstance(v, list):
        for x in v: walk(x)
    elif isinstance(v, str) and len(v) < 60:
        words.add(v)
for p in pathlib.Path("content").rglob("*.json"):
    try: walk(json.loads(p.read_text()))
    except ValueError: pass
def entry(w):  # libFuzzer's dictionary form: printable ASCII as it is, every other byte as \xNN
    return '"' + "".join(chr(b) if 32 <= b < 127 and b not in b'"\\' else "\\x%02X" % b for b in w.encode()) + '"'
with open(sys.argv[1], "w") as out:
    for w in sorted(words):
        if w: out.write(entry(w) + "\n")
    for w in ["%%", "press", "move", "release", "mode touch"]:
        out.write(entry(w) + "\n")
EOF
      ;;
    gesture) printf '"<Gesture Name=\\"a\\">"\n"<Stroke>"\n"</Stroke>"\n"<Point X=\\"1\\" Y=\\"2\\" />"\n"~"\n"_"\n' >"$f" ;;
    input_script) printf '"press"\n"move"\n"release"\n"mode"\n"touch"\n"mouse"\n"f"\n"#"\n"e"\n"."\n' >"$f" ;;
    png) printf '"IHDR"\n"PLTE"\n"IDAT"\n"IEND"\n"tRNS"\n"\\x89PNG\\x0d\\x0a\\x1a\\x0a"\n' >"$f" ;;
    font) printf '"cmap"\n"glyf"\n"loca"\n"head"\n"hhea"\n"hmtx"\n"maxp"\n"ttcf"\n"\\x00\\x01\\x00\\x00"\n' >"$f" ;;
  esac
}

failed=0
summary=()
for t in "${targets[@]}"; do
  bin="$out/fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz.sh: unknown target '$t'" >&2; exit 2; }
  seed "$t"
  dictionary "$t"
  corpus="$out/corpus/$t" findings="$out/findings/$t" log="$out/logs/$t"
  mkdir -p "$corpus" "$findings" "$log"
  echo "fuzz.sh: $t for ${seconds}s"
  # Each run's timeout and memory bound: a slow or greedy input is a finding too.
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
  rm -f "$log"/*.txt "$log"/*.log
  set +e
  (cd "$log" && "$bin" -max_total_time="$seconds" "${parallel[@]}" -timeout=25 -rss_limit_mb=3072 \
      -print_final_stats=1 -dict="$out/dict/$t.dict" -artifact_prefix="$findings/" \
      "$corpus" "$out/seeds/$t" >"$log/run.txt" 2>&1)
  rc=$?
  set -e
  runs=$({ cat "$log"/*.txt "$log"/*.log 2>/dev/null || true; } |
    awk '/stat::number_of_executed_units:/ {s += $2} END {print s + 0}')
  found=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  summary+=("$t: $runs executions, $found findings")
  if [ "$found" -gt 0 ] || { [ $rc -ne 0 ] && [ "$runs" -eq 0 ]; }; then
    failed=1
    { cat "$log"/*.txt "$log"/*.log 2>/dev/null || true; } | grep -A12 -E '^==[0-9]+==ERROR|runtime error|SUMMARY' |
      head -40 >&2 || true
  fi
done
printf 'fuzz.sh: %s\n' "${summary[@]}"
exit $failed
