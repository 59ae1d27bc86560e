#!/bin/bash
# Checks that a built program is a Windows GUI executable whose import table (the DLLs loaded
# before any of its code runs) holds only DLLs that Windows takes from the System folder by
# itself: kernel32, user32, gdi32, advapi32 and the C runtime msvcrt. Any other DLL would be
# looked for in the program's own folder first (cmake/DelayImports.cmake). Each DLL named after
# the map must be delay-loaded, every one of its functions through a thunk the first call can
# reach (check_delay_imports.py).
# Usage: check_pe.sh PROGRAM.exe PROGRAM.map [DLL...]
set -euo pipefail
exe=$1
map=$2
shift 2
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
allowed='^(kernel32|user32|gdi32|advapi32|msvcrt)\.dll$'
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$info")
[ -n "$dlls" ] || { echo "FAIL: no import table read from $exe"; exit 1; }
bad=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then
    # The functions, so that the fix is plain: each belongs in cmake/delay-imports/<dll>.def.
    functions=$(awk -v dll="$dll" '/DLL Name: /{inside = ($3 == dll); next} inside && /^\t[0-9a-f]+\t/ {print $NF}' <<<"$info" | paste -sd' ')
    echo "FAIL: imports $dll when it loads, before the program can limit the DLL search: $functions"
    bad=1
  fi
done <<<"$dlls"
delayed=$(python3 "$(dirname "$0")/check_delay_imports.py" "$exe" "$map") || { echo "$delayed"; exit 1; }
echo "$delayed"
for dll in "$@"; do
  grep -qi "delay-loads $dll\.dll:" <<<"$delayed" || { echo "FAIL: $dll.dll is not delay-loaded"; bad=1; }
done
[ $bad -eq 0 ] || exit 1
echo "$exe: $format, Windows GUI, imports: $(tr '\n' ' ' <<<"$dlls")"
echo "size: $(stat -c %s "$exe") bytes"
