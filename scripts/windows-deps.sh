#!/usr/bin/env bash
# Cross-builds the hub's dependencies for Windows x86-64 with mingw-w64, once,
# into a prefix outside the checkout, and prints the prefix:
#   windows-deps.sh     builds what is missing; the last line out is the prefix
# OpenSSL and libwebsockets are built as static libraries from Debian's own
# source packages, of exactly the versions the Linux build links; zlib is
# Debian's libz-mingw-w64-dev. The prefix is keyed by those versions, so a
# second run (or a run after an upgrade of nothing) only checks and returns.
# ZYR_WINDOWS_DEPS names the folder the prefixes live in.
set -euo pipefail
triple=x86_64-w64-mingw32
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=${ZYR_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zyr-windows-deps}

version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
# Fetches and unpacks the source package of the installed binary package's
# version; where the archive cannot give that version, the newest it can, and
# says so. Prints the version unpacked.
fetch_source() {
  local binary=$1 source=$2 installed v
  installed=$(version "$binary")
  for v in "$installed" $(apt-cache showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' |
                         sort -u | sort -r -V); do
    if apt-get source -qq "$source=$v" >>"$work/source.log" 2>&1; then
      [ "$v" = "$installed" ] ||
        echo "windows-deps.sh: the archive has no source of $source $installed; built $v instead" >&2
      echo "$v"
      return
    fi
  done
  cat "$work/source.log" >&2
  echo "windows-deps.sh: no source of $source could be fetched" >&2
  return 1
}
zlib_version=$(version libz-mingw-w64-dev || true)
if [ -z "$(version libssl-dev)" ] || [ -z "$(version libwebsockets-dev)" ]; then
  echo "windows-deps.sh: libssl-dev and libwebsockets-dev must be installed (scripts/install-deps.sh)" >&2
  exit 1
fi
# A change of this script's build settings makes a new prefix as well.
recipe=6
# The prefix is named after the Linux build's versions, which it stands for.
key="openssl-$(version libssl-dev)_lws-$(version libwebsockets-dev)_zlib-${zlib_version:-none}_r${recipe}"
key=${key//[:~+]/_}
prefix="$root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
need=()
for p in libz-mingw-w64-dev dpkg-dev g++-mingw-w64-x86-64-posix cmake ninja-build; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# apt-get source needs the source indexes of the suites the binaries came from.
src_list=/etc/apt/sources.list.d/zyr-deb-src.sources
refresh=0
if [ ! -f "$src_list" ]; then
  $SUDO tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  refresh=1
fi
if ((refresh)) || ((${#need[@]})); then
  $SUDO apt-get update -qq
fi
if ((${#need[@]})); then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
  zlib_version=$(version libz-mingw-w64-dev)
  key="openssl-$(version libssl-dev)_lws-$(version libwebsockets-dev)_zlib-${zlib_version}_r${recipe}"
  key=${key//[:~+]/_}
  prefix="$root/$key"
fi

jobs=${ZYR_DEPS_JOBS:-$(($(nproc) > 6 ? 6 : $(nproc)))}
work="$root/build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
ssl_version=$(fetch_source libssl-dev openssl)
lws_version=$(fetch_source libwebsockets-dev libwebsockets)
echo "windows-deps.sh: building OpenSSL $ssl_version and libwebsockets $lws_version for $triple into $prefix" >&2

# OpenSSL: the libraries only, static, without the legacy engines directory
# lookups a Windows machine does not have; the same default protocol settings
# as Debian's build (TLS 1.2 at least is the library's built-in floor there
# too, the hub sets TLS 1.3 itself). The legacy provider (RC2 and 3DES of
# older .pfx exports, which the inspector reads) is built into the library,
# as there are no modules to load.
(
  cd openssl-*/
  ./Configure mingw64 --cross-compile-prefix=${triple}- --prefix="$prefix" --libdir=lib \
    --openssldir="$prefix/ssl" no-shared no-tests no-module no-engine \
    >"$work/openssl-configure.log" 2>&1 || { cat "$work/openssl-configure.log" >&2; exit 1; }
  make -j"$jobs" build_libs >"$work/openssl-build.log" 2>&1 || { tail -50 "$work/openssl-build.log" >&2; exit 1; }
  make install_dev >"$work/openssl-install.log" 2>&1 || { tail -50 "$work/openssl-install.log" >&2; exit 1; }
)

cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH $prefix /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# libwebsockets: static, on OpenSSL, the server and client roles the hub
# uses, with zlib for permessage-deflate's headers as on Debian, no test
# programs, no libev (Windows has no epoll: the listener runs on poll()).
# Its Windows wait is made WSAPoll() (windows-deps-lws-wsapoll.patch, which
# gives the reasons): the library's own wait serves at most 63 sockets, loses
# a hang-up that comes with readable data and stops seeing a socket that
# moved to the slot of a closed one.
(
  cd libwebsockets-*/
  patch -p1 --quiet --no-backup-if-mismatch <"$here/windows-deps-lws-wsapoll.patch" ||
    { echo "windows-deps.sh: the libwebsockets patch does not apply to $lws_version" >&2; exit 1; }
  cmake -S . -B build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DLWS_WITH_STATIC=ON -DLWS_WITH_SHARED=OFF -DLWS_STATIC_PIC=ON \
    -DLWS_WITH_SSL=ON -DLWS_OPENSSL_INCLUDE_DIRS:PATH="$prefix/include" \
    "-DLWS_OPENSSL_LIBRARIES:STRING=$prefix/lib/libssl.a;$prefix/lib/libcrypto.a;ws2_32;crypt32;bcrypt" \
    -DLWS_WITH_ZLIB=OFF -DLWS_WITH_BUNDLED_ZLIB=OFF \
    -DLWS_WITHOUT_TESTAPPS=ON -DLWS_WITHOUT_TEST_SERVER=ON -DLWS_WITHOUT_TEST_CLIENT=ON \
    -DLWS_WITH_MINIMAL_EXAMPLES=OFF -DLWS_WITH_LIBEV=OFF -DLWS_WITH_LIBUV=OFF \
    -DLWS_WITH_GLIB=OFF -DLWS_WITH_EVLIB_PLUGINS=OFF -DLWS_IPV6=ON \
    -DLWS_SUPPRESS_DEPRECATED_API_WARNINGS=ON -DDISABLE_WERROR=ON \
    >"$work/lws-configure.log" 2>&1 || { tail -50 "$work/lws-configure.log" >&2; exit 1; }
  cmake --build build -j"$jobs" >"$work/lws-build.log" 2>&1 || { tail -50 "$work/lws-build.log" >&2; exit 1; }
  cmake --install build >"$work/lws-install.log" 2>&1 || { tail -50 "$work/lws-install.log" >&2; exit 1; }
)

# zlib: Debian's static library of the cross toolchain, copied in so that the
# prefix alone carries every dependency.
cp /usr/$triple/include/zlib.h /usr/$triple/include/zconf.h "$prefix/include/"
cp /usr/$triple/lib/libz.a "$prefix/lib/"
printf 'openssl %s\nlibwebsockets %s\nzlib %s\n' "$ssl_version" "$lws_version" "$zlib_version" >"$prefix/VERSIONS"
touch "$prefix/.complete"
cd "$root"
rm -rf "$work"
echo "$prefix"
