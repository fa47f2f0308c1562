#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it with the root
# .clang-format, and names the files; `scripts/check-format.sh --fix` formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format for all files (one per file took half a minute); it names each place it
# would change as "FILE:LINE:COLUMN: error: ...", and fails on anything else too.
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 >/dev/null); then
  printf 'not formatted (scripts/check-format.sh --fix formats them):\n' >&2
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/  \1/p' <<<"$report" | sort -u >&2
  grep -q ': error: ' <<<"$report" || printf '%s\n' "$report" >&2
  exit 1
fi
