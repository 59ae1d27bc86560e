#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine. Idempotent:
# packages already present are skipped, and the SQLite amalgamation is fetched only once.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

packages=(
  cmake make ninja-build g++ googletest libgtest-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zlib1g-dev
  wine wine32:i386 wine64 xvfb xauth fonts-wine xdotool imagemagick x11-utils
  liblnk-utils sqlite3 libsqlite3-dev zip unzip p7zip-full ca-certificates
  clang libclang-rt-14-dev python3 time file binutils-mingw-w64-i686
  libssl-dev osslsigncode ccache nsis wixl
)
# npm only fetches the SQLite amalgamation; a Node.js install may already bring its own npm,
# and Debian's npm package conflicts with such an install.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$here/fetch-sqlite.sh" "$root/third_party/sqlite"
