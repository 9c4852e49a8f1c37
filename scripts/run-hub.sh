#!/usr/bin/env bash
# Installs what is needed, builds the Release build and runs the hub with the
# arguments given to this script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -x build/release/hub/bacnet-sc-hub ]; then
  exec build/release/hub/bacnet-sc-hub "$@"
fi
echo "Built the stack and libraries; the hub program is not part of the build yet."
