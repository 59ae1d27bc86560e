#!/bin/bash
# Makes the product's links with link_writer.exe in a fresh Wine prefix, then reads each .lnk
# file from Linux with lnkinfo (and its header bytes): target, description, working directory,
# and nothing else set. Both scopes, one after the other, in the same prefix.
#
#   check_links.sh LINK_WRITER.exe PREFIX CMAKE_DIR
set -euo pipefail
writer=${1:?} prefix=${2:?} cmake_dir=${3:?}
command -v lnkinfo >/dev/null || { echo "lnkinfo missing (Debian liblnk-utils)"; exit 1; }

rm -rf "$prefix" "$prefix.lock"
export WINEPREFIX=$prefix
trap '"$cmake_dir/wine-stop.sh" "$prefix"; rm -rf "$prefix" "$prefix.lock"' EXIT

c=$prefix/drive_c
install='C:\Program Files\Velmora'
windows='C:\windows'
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One link file, as lnkinfo and the header bytes show it.
check_link() {
  local file=$1 target=$2 name=${1#"$c/"} info flags
  if [ ! -f "$file" ]; then fail "$name: missing"; return; fi
  info=$(lnkinfo "$file") || { fail "$name: lnkinfo cannot read it"; return; }
  field() { printf '%s\n' "$info" | sed -n "s/^\t$1[[:space:]]*: //p"; }
  [ "$(field 'Local path')" = "$target" ] || fail "$name: target '$(field 'Local path')'"
  [ "$(field 'Description')" = "$target" ] || fail "$name: description '$(field 'Description')'"
  [ "$(field 'Working directory')" = "${target%\\*}\\" ] ||
    fail "$name: working directory '$(field 'Working directory')'"
  # MS-SHLLINK header: LinkFlags at 0x14, ShowCommand at 0x3C, HotKey at 0x40. lnkinfo prints 0
  # for the last two whatever they hold, so they are read here.
  flags=$(od -An -tu4 -j20 -N4 "$file" | tr -d ' ')
  (( (flags & 0x20) == 0 )) || fail "$name: has arguments"
  (( (flags & 0x40) == 0 )) || fail "$name: has an icon location"
  [ "$(od -An -tu4 -j60 -N4 "$file" | tr -d ' ')" = 1 ] || fail "$name: show command is not the default (1)"
  [ "$(od -An -tu2 -j64 -N2 "$file" | tr -d ' ')" = 0 ] || fail "$name: has a hot key"
}

check_scope() {
  local scope=$1 user common_programs startup desktop programs row count
  "$cmake_dir/wine-run.sh" "$writer" "$scope" || { fail "$scope: link_writer.exe ended with $?"; return; }

  user=$(find "$c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public -printf '%f\n' | head -n1)
  common_programs="$c/ProgramData/Microsoft/Windows/Start Menu/Programs"
  # Wine names the folder "StartUp"; Windows paths are case-insensitive.
  startup=$(find "$common_programs" -mindepth 1 -maxdepth 1 -type d -iname startup | head -n1)
  if [ "$scope" = all ]; then
    desktop="$c/users/Public/Desktop"
    programs=$common_programs
  else
    desktop="$c/users/$user/Desktop"
    programs="$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  fi

  local table=(  # link file | target
    "$startup/VLNotivo.lnk|$install\\VLNotivo.exe"
    "$desktop/Velmora 2006.lnk|$install\\Velmora.exe"
    "$desktop/Velmora Tools.lnk|$install\\VLTools.exe"
    "$programs/Velmora/Velmora 2006.lnk|$install\\Velmora.exe"
    "$programs/Velmora/Velmora Tools.lnk|$install\\VLTools.exe"
    "$programs/Velmora/Velmora Notivo.lnk|$install\\VLNotivo.exe"
    "$programs/Velmora/Velmora Users Guide.lnk|$install\\Velmora Users Guide.pdf"
    "$programs/Velmora/Velmora Tools Users Guide.lnk|$install\\Velmora Tools Users Guide.pdf"
    "$programs/Velmora/Uninstall.lnk|$windows\\VLRemove.exe"
  )
  for row in "${table[@]}"; do check_link "${row%%|*}" "${row#*|}"; done

  # Nothing besides these: the other scope's folders hold no link.
  count=$(find "$c" -iname '*.lnk' | wc -l)
  [ "$count" = "${#table[@]}" ] || { fail "$scope: $count link files, expected ${#table[@]}"; find "$c" -iname '*.lnk'; }
  echo "$scope: ${#table[@]} links checked"
  # Gone before the next scope, so that each scope proves its own links.
  find "$c" -iname '*.lnk' -delete
}

check_scope all
check_scope user
echo "$failures failures"
[ "$failures" = 0 ]
