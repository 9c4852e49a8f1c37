#!/usr/bin/env bash
# Installs what is needed, builds the Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer and the Debug build with clang (warnings are
# errors in both; the clang build has no precompiled headers, so every file
# must include what it uses) and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# playwright-core for the pages' browser tests, as the lock file pins it.
npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error
for preset in asan clang; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The stack and its tests cross-built for Windows x86-64 (Release), the tests
# run under wine.
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows
