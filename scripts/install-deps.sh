#!/usr/bin/env bash
# Installs the dependencies on Debian 12. Quick and silent when everything is
# already present.
#   install-deps.sh         what building and testing everything needs
#   install-deps.sh --run   only what building and running the hub needs
set -euo pipefail
# The hub's build and its libraries: libev and libwebsockets' libev plugin
# (the BACnet/SC listener's epoll-backed loop), libcurl (the update check's
# HTTPS client) and nlohmann's JSON parser (the reader of the version
# document).
packages=(cmake ninja-build g++ pkg-config libwebsockets-dev libssl-dev zlib1g-dev openssl
          libev-dev libwebsockets-evlib-ev libcurl4-openssl-dev nlohmann-json3-dev)
if [ "${1:-}" != "--run" ]; then
  # The tests and benchmarks; clang builds the clang preset and, with
  # libclang-rt-14-dev (libFuzzer and the sanitizers' runtimes), the fuzz
  # harnesses.
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
  # zip, unzip and python3 (its zipfile module): the standard tools the tests
  # check the certificate ZIP files with; Chromium: the web pages' browser
  # tests, driven by Node with playwright-core (Node and npm come with the
  # machine).
  packages+=(zip unzip python3 chromium)
  # The Windows x86-64 cross build of the hub, the stack and their tests
  # (mingw-w64 with posix threads; GoogleTest from the googletest sources;
  # zlib for mingw-w64, and dpkg-dev for the source packages
  # scripts/windows-deps.sh builds OpenSSL and libwebsockets from) and wine to
  # run them.
  packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
