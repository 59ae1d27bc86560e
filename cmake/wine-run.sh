#!/bin/bash
# CMAKE_CROSSCOMPILING_EMULATOR: runs a Windows program under Wine in a throw-away prefix.
#
# The prefix is WINEPREFIX if set, else "wineprefix" in the current folder. It is made on first
# use from a booted template; scripts/test.sh deletes the build's prefix before the tests start,
# so that no test depends on a prefix left by an earlier run.
# A 32-bit program needs wine32; a 64-bit one runs on wine64 alone (wine-env.sh beside this
# script picks the loader from the program's PE header).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?usage: wine-run.sh PROGRAM [ARGS...]}
# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$exe"
wine_prepare_prefix
exec "$WINE_LOADER" "$@"
