#!/usr/bin/env bash
# Installs what is needed, builds the Release build and runs the hub with the
# arguments given to this script, in the folder it was started from.
set -euo pipefail
here="$(pwd)"
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
hub="$(pwd)/build/release/hub/bacnet-sc-hub"
cd "$here"
exec "$hub" "$@"
