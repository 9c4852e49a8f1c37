#!/usr/bin/env bash
# Installs what building and running the hub needs, builds the hub program
# (a Release build without the tests, in build/hub) and runs it with the
# arguments given to this script, in the folder it was started from.
set -euo pipefail
here="$(pwd)"
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --run
cmake --preset release -B build/hub -DBUILD_TESTING=OFF >/dev/null
cmake --build build/hub --target bacnet-sc-hub
hub="$(pwd)/build/hub/hub/bacnet-sc-hub"
cd "$here"
exec "$hub" "$@"
