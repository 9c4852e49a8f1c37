#!/usr/bin/env bash
# Installs what is needed, builds the hub program of the Release build (not
# the tests) and runs it with the arguments given to this script, in the
# folder it was started from.
set -euo pipefail
here="$(pwd)"
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bacnet-sc-hub
hub="$(pwd)/build/release/hub/bacnet-sc-hub"
cd "$here"
exec "$hub" "$@"
