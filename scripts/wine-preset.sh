#!/usr/bin/env bash
# Prints the Windows build whose programs this host's Wine can run: win32 where 32-bit Linux
# programs (and so wine32) run, otherwise win64 (the same sources built for 64-bit Windows).
# VELMORA_WINE_BUILD=win64 takes the second road on a host that could take the first, so that
# the road of a host without 32-bit support can be tried on any machine.
if [ "${VELMORA_WINE_BUILD:-}" = win64 ]; then echo win64; exit 0; fi
if /usr/lib/wine/wineserver32 --version >/dev/null 2>&1; then echo win32; else echo win64; fi
