#!/usr/bin/env bash
# Fails, naming the files, when a C or C++ source of the tree is not laid out as .clang-format
# says; `clang-format -i FILE...` lays them out. The sources are the files git tracks, or every
# one below the tree outside a git checkout.
# usage: check_format.sh SOURCE_DIR
# Exit 77 (skipped) when clang-format is missing.
set -uo pipefail

# shellcheck source=../skip_without.sh
. "$(dirname "$0")/../skip_without.sh" clang-format
cd "$1" || exit 1
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
else
  mapfile -t files < <(find . -name 'build*' -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print)
fi
# One run over every file; its complaints name each file and line that it would change.
if ! report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "FAIL: not laid out as .clang-format says (clang-format -i fixes them):"
  grep -o '^[^: ]*:[0-9]*' <<<"$report" | sort -u -t: -k1,1 | sed 's/^/  /'
  exit 1
fi
echo "ok: ${#files[@]} sources follow .clang-format"
