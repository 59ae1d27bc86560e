#!/bin/bash
# Stops the wineserver of a prefix, and with it every process of that prefix, and waits for it
# to end (the cleanup of the Windows tests).
prefix=${1:?usage: wine-stop.sh PREFIX}
for server in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver32; do
  if [ -x "$server" ] && WINEPREFIX="$prefix" "$server" -k 2>/dev/null; then
    WINEPREFIX="$prefix" "$server" -w 2>/dev/null
  fi
done
exit 0
