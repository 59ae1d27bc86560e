#!/bin/bash
# CMAKE_CROSSCOMPILING_EMULATOR: runs a Windows program under Wine in a throw-away prefix.
#
# The prefix is WINEPREFIX if set, else "wineprefix" in the current build folder. It is made on
# first use from a booted template, so no test depends on a prefix left by an earlier run:
# tests/CMakeLists.txt deletes the build's prefix in a set-up fixture before the tests start.
# A 32-bit program needs wine32; a 64-bit one runs on wine64 alone (scripts/wine-env.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?usage: wine-run.sh PROGRAM [ARGS...]}
# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$exe"
wine_prepare_prefix
exec "$WINE_LOADER" "$@"
