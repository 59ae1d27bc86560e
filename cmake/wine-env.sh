# Sourced: sets up Wine for a given Windows program (its bitness picks the loader) and provides
# wine_prepare_prefix. Usage: source wine-env.sh PROGRAM.exe
_wine_exe=${1:?}
if [ "$(od -An -tx1 -j "$(( $(od -An -tu4 -j60 -N4 "$_wine_exe") + 4 ))" -N2 "$_wine_exe" | tr -d ' ')" = "6486" ]; then
  WINE_LOADER=/usr/lib/wine/wine64; WINE_SERVER=/usr/lib/wine/wineserver64; _wine_bits=64
else
  WINE_LOADER=/usr/lib/wine/wine; WINE_SERVER=/usr/lib/wine/wineserver32; _wine_bits=32
  [ -x /usr/lib/wine/wineserver64 ] && WINE_SERVER=/usr/lib/wine/wineserver64
fi
: "${WINEPREFIX:=$PWD/wineprefix}"
# The registry view the program itself uses: a 32-bit program on 64-bit Windows (or in Wine's
# default 64-bit prefix) reads and writes HKLM\Software through Wow6432Node.
WINE_REG_VIEW=/reg:$_wine_bits
export WINEPREFIX WINELOADER=$WINE_LOADER WINESERVER=$WINE_SERVER WINE_LOADER WINE_SERVER WINE_REG_VIEW
export WINEDEBUG="${WINEDEBUG:--all}" LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
[ "${VELMORA_KEEP_DISPLAY:-0}" = 1 ] || unset DISPLAY

# Makes the prefix if it is missing: a copy of a booted template kept beside it (booting takes
# ~10 s, copying a few seconds), then one persistent wineserver whose own processes have their
# stdio on a file of their own, not on the caller's output: ctest would wait for them to close
# its output pipe.
wine_prepare_prefix() {
  local template="${WINE_TEMPLATE_DIR:-${TMPDIR:-/tmp}/velmora-wine-template}-$_wine_bits"
  (
    flock 9
    if [ ! -f "$template/system.reg" ]; then
      rm -rf "$template"
      WINEPREFIX="$template" "$WINE_LOADER" wineboot -u 9>&- && WINEPREFIX="$template" "$WINE_SERVER" -w 9>&-
      for l in "$template"/drive_c/users/*/*; do         # Desktop, Documents... -> $HOME symlinks
        if [ -L "$l" ]; then rm "$l" && mkdir "$l"; fi   # become real folders inside the prefix
      done
    fi
  ) 9>"$template.lock" </dev/null >/dev/null 2>&1
  mkdir -p "$(dirname "$WINEPREFIX")"
  # What went wrong is shown, not swallowed: a test that ends here would otherwise end silently.
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/velmora-wine-prefix.XXXXXX")
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      rm -rf "$WINEPREFIX" && cp -a "$template" "$WINEPREFIX"
    fi
    if "$WINE_SERVER" -p 9>&-; then "$WINE_LOADER" cmd /c exit 9>&-; fi   # -p: 0 = started, 2 = one runs
  ) 9>"$WINEPREFIX.lock" </dev/null >"$log" 2>&1 || {
    echo "cannot start Wine in $WINEPREFIX:" >&2
    cat "$log" >&2
    rm -f "$log"
    return 1
  }
  rm -f "$log"
}
