#!/usr/bin/env bash
# Installs what is needed, builds the Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer and the Debug build with clang (warnings are
# errors in both; the clang build has no precompiled headers, so every file
# must include what it uses) and runs every test in both; then the tests of
# the hub's threaded code under ThreadSanitizer.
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

# The threaded code (the platform layer, the hub, and the built program its
# end-to-end tests drive) built with ThreadSanitizer: a race stops the test
# that meets it. Only what tests/tsan.supp names, inside a library built
# without it, is let pass.
cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan

# The hub, the stack and their tests cross-built for Windows x86-64 (Release)
# on the dependencies cross-built once into a prefix outside the checkout
# (scripts/windows-deps.sh: minutes the first time, a moment afterwards); the
# tests run under wine.
deps=$(bash scripts/windows-deps.sh | tail -n 1)
cmake --preset windows -DZYR_WINDOWS_DEPS="$deps" >/dev/null
cmake --build --preset windows
ctest --preset windows
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
bash scripts/wine-service-check.sh "$wine" "$PWD/build/windows/wine" "$PWD/build/windows/hub/bacnet-sc-hub.exe"

# The Windows hub under wine driven by the native end-to-end tests: Linux
# test devices connect to it over loopback TLS, read its Device object and
# have it relay messages between them.
(
  unset DISPLAY WAYLAND_DISPLAY
  export ZYR_E2E_WINDOWS_HUB="$PWD/build/windows/hub/bacnet-sc-hub.exe" ZYR_E2E_WINE="$wine"
  export WINEPREFIX="$PWD/build/windows/wine"
  ctest --preset asan -R '^(HubDevice|Relay)\.'
)
