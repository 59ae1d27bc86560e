#!/bin/bash
# Stops the wineserver of a prefix (the cleanup fixture of the Windows tests).
prefix=${1:?usage: wine-stop.sh PREFIX}
for server in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver32; do
  [ -x "$server" ] && WINEPREFIX="$prefix" "$server" -k 2>/dev/null
done
exit 0
