#!/usr/bin/env bash
# Formats every C++ file of the repository with the root .clang-format, or with --check lists the files
# that differ and fails. Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--check" ]; then
  # clang-format names each file that differs in its warnings; one line per file is enough.
  if ! report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 -P 4 clang-format --dry-run --Werror 2>&1); then
    printf '%s\n' "$report" | grep -oE '^[^: ]+\.(cpp|h|hpp|cc):' | sort -u | sed 's/:$//; s/^/not formatted (run scripts\/format.sh): /' >&2
    exit 1
  fi
  echo "format: ${#files[@]} files follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
