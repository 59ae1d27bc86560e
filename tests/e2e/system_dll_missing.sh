#!/bin/bash
# A system DLL without a function Setup.exe calls: exit code 1 and the reason in the log, no crash.
# A delay-loaded system DLL that lacks a function the program calls: ole32 without
# CoInitializeEx, staged as a DLL of our own (the planted-DLL probe, which exports nothing) in the
# program's System folder. The real Setup.exe, unattended, ends with exit code 1 and its log says
# why, where the delay-load helper's own answer is an unhandled exception (exit code 127 under
# Wine).
# Only this form can be staged here: ole32 is a load-time import of Wine's shell32, whose
# functions stand in as stubs for what the probe lacks, so the shell (which reads the switches,
# the log's among them) still starts. A DLL that fails to load at all would stop the shell first,
# before there is a log, and Wine's explorer, which the program starts, needs the shell too.
# Usage: system_dll_missing.sh DIST_DIR PROBE_DIR WORK_DIR
set -euo pipefail
dist_source=$(realpath -e "$1") probes=$(realpath -e "$2") work=$(realpath -m "$3")/system-dll-missing
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$work/prefix"
cp -a "$dist_source" "$work/dist"
# shellcheck source=../../cmake/wine-env.sh
source "$source_dir/cmake/wine-env.sh" "$work/dist/Setup.exe"
wine_prepare_prefix
trap '"$WINE_SERVER" -k 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The System folder as the program sees it: a 32-bit program in a 64-bit prefix gets SysWOW64.
system="$WINEPREFIX/drive_c/windows/system32"
if [ "$_wine_bits" = 32 ] && [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
  system="$WINEPREFIX/drive_c/windows/syswow64"
fi
cp "$probes/ole32.dll" "$system/ole32.dll"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;ole32=n"

status=0
"$WINE_LOADER" "$work/dist/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES '/LOG=C:\setup.log' >"$work/wine.log" 2>&1 ||
  status=$?
log="$WINEPREFIX/drive_c/setup.log"
[ -f "$system/ole32.dll.loaded" ] || fail "the staged ole32.dll was not the one loaded"
[ "$status" -eq 1 ] || { sed 's/^/  log: /' "$log" >&2 || true; fail "exit code $status, want 1"; }
grep -qF "cannot continue: Cannot find the function CoInitializeEx in ole32.dll" "$log" ||
  fail "the log does not name the missing function"
grep -qF "exit 1 (the setup could not start)" "$log" || fail "the log does not end with exit code 1"

"$WINE_SERVER" -k 2>/dev/null || true
"$WINE_SERVER" -w 2>/dev/null || true
rm -rf "$WINEPREFIX" || true
echo "missing system function: exit code 1, reason logged"
