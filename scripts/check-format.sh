#!/usr/bin/env bash
# Checks that every tracked .cpp and .h is in the project's format (.clang-format, clang-format
# 14) and names each file that is not. Needs no build.
# Usage: scripts/check-format.sh [ROOT]   (default: this checkout; ROOT must be a git work tree)
# CLANG_FORMAT names the formatter to use; else clang-format-14, else clang-format (installed
# through scripts/deps.sh when missing).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-$here}

cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
  if command -v clang-format-14 > /dev/null; then
    cf=clang-format-14
  else
    command -v clang-format > /dev/null || "$here/scripts/deps.sh"
    cf=clang-format
  fi
fi
if ! "$cf" --version | grep -q 'version 14\.'; then
  echo "check-format: note: $("$cf" --version) is not clang-format 14; its format may differ" >&2
fi

cd "$root"
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  echo "check-format: $root is not a git work tree" >&2
  exit 2
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  exit 0
fi

if out=$(printf '%s\0' "${files[@]}" | xargs -0 "$cf" --dry-run -Werror 2>&1); then
  exit 0
fi
mapfile -t drift < <(printf '%s\n' "$out" |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: (error|warning): code should be clang-formatted.*$/\1/p' |
  sort -u)
if [ ${#drift[@]} -eq 0 ]; then
  printf '%s\n' "$out" >&2
  echo "check-format: $cf failed" >&2
  exit 2
fi
echo "check-format: ${#drift[@]} file(s) not in the project's format (clang-format -i FILE):"
printf '%s\n' "${drift[@]}"
exit 1
