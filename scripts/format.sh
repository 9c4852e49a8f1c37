#!/usr/bin/env bash
# Formats the C++ sources and headers of the tree (or of the paths given) in
# the house style of .clang-format. With --check it changes nothing, lists the
# files that differ from the style and fails if there are any. The .def tables
# are data and keep their own layout.
#   scripts/format.sh [--check] [path...]
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
case "${1:-}" in
  -*) echo "usage: scripts/format.sh [--check] [path...]" >&2; exit 2 ;;
esac
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (Debian: apt-get install clang-format)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${@:-.}" | grep -E '\.(cpp|h)$' || true)
if ((${#files[@]} == 0)); then
  exit 0
fi
if ((check)); then
  unformatted=$({ clang-format --dry-run -Werror --ferror-limit=1 "${files[@]}" 2>&1 || true; } |
                sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format-violations.*/\1/p' | sort -u)
  if [ -n "$unformatted" ]; then
    echo "Not in the house style (run scripts/format.sh):"
    echo "$unformatted"
    exit 1
  fi
else
  clang-format -i "${files[@]}"
fi
