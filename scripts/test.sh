#!/usr/bin/env bash
# Installs what is needed, builds the Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

# The stack and its tests cross-built for Windows x86-64 (Release), the tests
# run under wine.
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows
