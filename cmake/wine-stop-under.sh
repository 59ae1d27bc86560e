#!/bin/bash
# Stops every Wine process whose prefix lies in FOLDER (a build folder after its tests): each
# prefix that is still there through its wineserver (wine-stop.sh), then any process left of a
# prefix that was removed, or that did not end with its server, by its id. Only processes whose
# environment names a prefix in FOLDER are touched. Prints what it had to stop by its id.
# Usage: wine-stop-under.sh [--remove] FOLDER     --remove: then removes FOLDER
remove=
if [ "${1:-}" = --remove ]; then remove=1; shift; fi
folder=$(realpath -m "${1:?usage: wine-stop-under.sh [--remove] FOLDER}")
here=$(cd "$(dirname "$0")" && pwd)

# "pid prefix" for each process whose WINEPREFIX lies in the folder (one grep over all the
# processes' environments: the machine may be running many).
wine_processes() {
  local environ pid
  grep -alzF -e "WINEPREFIX=$folder/" /proc/[0-9]*/environ 2>/dev/null | tr '\0' '\n' |
    while IFS= read -r environ; do
      pid=${environ#/proc/}; pid=${pid%/environ}
      [ "$pid" != $$ ] || continue
      grep -azm1 '^WINEPREFIX=' "$environ" 2>/dev/null | tr '\0' '\n' | sed "s|^WINEPREFIX=|$pid |"
    done | grep -F " $folder/"
}

stop_all() {
  local found left prefix entry
  mapfile -t found < <(wine_processes)
  [ ${#found[@]} -gt 0 ] || return 0
  while IFS= read -r prefix; do
    [ -d "$prefix" ] && "$here/wine-stop.sh" "$prefix"
  done < <(printf '%s\n' "${found[@]}" | cut -d' ' -f2- | sort -u)
  mapfile -t left < <(wine_processes)
  for entry in "${left[@]}"; do
    echo "ending Wine process ${entry%% *} of ${entry#* }: its prefix is gone or its server did not end it"
    kill -KILL "${entry%% *}" 2>/dev/null || true
  done
}

stop_all
[ -z "$remove" ] || rm -rf "$folder"
exit 0
