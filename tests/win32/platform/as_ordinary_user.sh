#!/bin/bash
# Runs a Windows test program under Wine as an ordinary user (nobody) in a prefix of its own.
# Wine run as root may write over read-only files, which Windows refuses to every user; as an
# ordinary user Wine refuses too, so the adapter's read-only protection is tested as on Windows.
# Usage: as_ordinary_user.sh PROGRAM.exe [ARGS...]   (exit 77: skipped)
#
# The user must reach the program and its prefix, and a build folder may lie below one that only
# root can enter (a clone in a `mktemp -d` folder, mode 700): both go to a folder of their own in
# /tmp, removed after a passing run and named after a failing one.
set -euo pipefail
exe=$(realpath -e "${1:?}")
shift
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "not run as root: the ordinary runs already enforce read-only files"; exit 77
fi
command -v setpriv >/dev/null || { echo "setpriv (util-linux) is missing"; exit 77; }
user=nobody uid=$(id -u nobody) gid=$(id -g nobody)

work=$(mktemp -d /tmp/velmora-ordinary-user.XXXXXX)
mkdir -p "$work/home" "$work/tmp"
# A booted prefix made as root (the shared template), then handed over to the user.
export WINEPREFIX="$work/root-prefix"
source "$source_dir/cmake/wine-env.sh" "$exe"
wine_prepare_prefix
"$WINE_SERVER" -k 2>/dev/null || true
"$WINE_SERVER" -w 2>/dev/null || true
cp -a "$WINEPREFIX" "$work/prefix" && rm -rf "$WINEPREFIX"
cp "$exe" "$work/program.exe"
chown -R "$uid:$gid" "$work"
chmod 755 "$work"

status=0
setpriv --reuid="$uid" --regid="$gid" --clear-groups \
  env HOME="$work/home" TMPDIR="$work/tmp" WINEPREFIX="$work/prefix" VELMORA_EXPECT_READ_ONLY_ENFORCED=1 \
  "$WINE_LOADER" "$work/program.exe" "$@" || status=$?
setpriv --reuid="$uid" --regid="$gid" --clear-groups env TMPDIR="$work/tmp" WINEPREFIX="$work/prefix" "$WINE_SERVER" -k 2>/dev/null || true
if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "the run's folder is kept: $work"; fi
echo "as $user: exit $status"
exit "$status"
