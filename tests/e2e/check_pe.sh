#!/bin/bash
# Checks that a built program is a Windows GUI executable that imports only Windows' own DLLs.
# Usage: check_pe.sh PROGRAM.exe
set -euo pipefail
exe=$1
objdump=objdump
for candidate in x86_64-w64-mingw32-objdump i686-w64-mingw32-objdump; do
  command -v $candidate >/dev/null && { objdump=$candidate; break; }
done
info=$($objdump -p "$exe")
format=$($objdump -f "$exe" | sed -n 's/.*file format //p')
case "$format" in
  pei-i386|pei-x86-64) ;;
  *) echo "FAIL: $exe is not a PE image ($format)"; exit 1 ;;
esac
grep -q 'Subsystem.*(Windows GUI)' <<<"$info" || { echo "FAIL: not a GUI-subsystem program"; exit 1; }
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|msimg32|msvcrt|uuid|version|ws2_32)\.dll$'
bad=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then echo "FAIL: imports $dll"; bad=1; fi
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$info")
[ $bad -eq 0 ] || exit 1
echo "$exe: $format, Windows GUI, imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$info" | tr '\n' ' ')"
echo "size: $(stat -c %s "$exe") bytes"
