#!/bin/bash
# CMAKE_CROSSCOMPILING_EMULATOR: runs a Windows program under Wine.
#
# In the prefix WINEPREFIX names (the tests' registration gives each test its prefix), made on
# first use from a booted template, with one persistent wineserver that the tests' cleanup stops.
# Without WINEPREFIX (GoogleTest's discovery listing a test program, or a program started by
# hand) in a throw-away prefix that is stopped and removed when the program ends, so that nothing
# is left running and no prefix stays behind.
# A 32-bit program needs wine32; a 64-bit one runs on wine64 alone (wine-env.sh beside this
# script picks the loader from the program's PE header).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?usage: wine-run.sh PROGRAM [ARGS...]}
if [ -n "${WINEPREFIX:-}" ]; then
  # shellcheck source=wine-env.sh
  source "$here/wine-env.sh" "$exe"
  wine_prepare_prefix
  # The program's error output goes through a file, shown when it ends. Every Wine process keeps
  # its parent's standard error for Wine's own messages, and the desktop process that a program
  # using a window (COM's apartment has one) starts lives on until a second after the last such
  # program has left: holding the caller's pipe, it would make a test end a second late, and the
  # next test start a new one.
  errors=$(mktemp "${TMPDIR:-/tmp}/velmora-wine-run.XXXXXX")
  trap 'rm -f "$errors"' EXIT
  status=0
  "$WINE_LOADER" "$@" 2>"$errors" || status=$?
  cat "$errors" >&2
  # A program that ends before writing anything (seen once: a test failed in 0.16 s with no
  # output) leaves at least this line, so the next such failure can be told apart.
  [ "$status" -eq 0 ] || echo "wine-run: $(basename "$exe") ended with status $status" >&2
  exit "$status"
fi

# Beside the program where its folder is writable (a build's test program), so that the build's
# cleanup (wine-stop-under.sh on the build folder) also finds this prefix's processes when this
# script was killed before its own cleanup ran (a discovery that timed out); else in the temp folder.
exe_dir=$(cd "$(dirname "$exe")" && pwd -P)
throwaway=$(mktemp -d "$exe_dir/.wine-run.XXXXXX" 2>/dev/null ||
            mktemp -d "${TMPDIR:-/tmp}/velmora-wine-run.XXXXXX")
export WINEPREFIX=$throwaway/prefix
trap '"$here/wine-stop.sh" "$WINEPREFIX"; rm -rf "$throwaway"' EXIT
# shellcheck source=wine-env.sh
source "$here/wine-env.sh" "$exe"
wine_prepare_prefix
status=0
"$WINE_LOADER" "$@" || status=$?
exit "$status"
