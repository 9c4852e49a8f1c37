#!/bin/sh
# Runs a program of the Windows cross build under wine, headless and quiet:
#   wine-run.sh <wine> <prefix> <program> [argument...]
# The wine prefix (the program's C: drive and registry) is made on first use;
# what wine says while making it goes to <prefix>.log, not to the output.
set -eu
wine=$1
prefix=$2
shift 2
# No Mono, Gecko or desktop menu entries: nothing outside the prefix.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
ready="$prefix/.made"
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Programs started side by side make the prefix once.
  (
    flock 9
    if [ ! -f "$ready" ]; then
      if ! "$wine" wineboot --init >"$prefix.log" 2>&1; then
        cat "$prefix.log" >&2
        exit 1
      fi
      touch "$ready"
    fi
  ) 9>"$prefix.lock"
fi
# Under load wine now and then ends a program before it has run (no output
# at all, not even the test runner's first line): such a start is retried,
# twice at most. The output is passed on once the program has ended.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
tries=0
while :; do
  rc=0
  "$wine" "$@" >"$out" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ "$tries" -ge 2 ]; then
    break
  fi
  tries=$((tries + 1))
done
cat "$out"
if [ "$tries" -gt 0 ]; then
  echo "wine-run.sh: started $((tries + 1)) times; the earlier starts ended with no output" >&2
fi
exit "$rc"
