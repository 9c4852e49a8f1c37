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
exec "$wine" "$@"
