#!/usr/bin/env bash
# The main job: builds Setup.exe and starts it under Wine from a distribution folder.
# With a display (DISPLAY set) the wizard opens there for you to use; without one it runs under
# Xvfb. Either way a screenshot of the window is written to the file named at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

# The build whose bitness this host's Wine can run (see scripts/test.sh).
if /usr/lib/wine/wineserver32 --version >/dev/null 2>&1; then preset=win32; else preset=win64; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target Setup >/dev/null
setup_exe="$root/build/$preset/src/Setup.exe"

out="$root/build/run"
dist="$out/dist"
screenshot="$out/setup-window.png"
rm -rf "$dist" && mkdir -p "$dist/payload"
cp "$setup_exe" "$dist/Setup.exe"
: > "$dist/payload/MainProgramList.txt"
(cd "$dist/payload" && zip -q -P run-pw ../Setup.zip MainProgramList.txt)
printf '[Setup]\r\nArchivePassword=run-pw\r\n' > "$dist/Setup.ini"

export WINEPREFIX="$out/prefix" VELMORA_KEEP_DISPLAY=1
source cmake/wine-env.sh "$dist/Setup.exe"
wine_prepare_prefix

shoot() {
  local wid=""
  for _ in $(seq 1 120); do
    wid=$(xdotool search --onlyvisible --name '^Velmora Setup$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.5
  done
  [ -n "$wid" ] || { echo "the wizard window did not appear" >&2; return 1; }
  sleep 1
  import -window "$wid" "$screenshot"
  echo "$wid"
}

if [ -n "${DISPLAY:-}" ]; then
  "$WINE_LOADER" "$dist/Setup.exe" &
  pid=$!
  shoot >/dev/null && echo "screenshot: $screenshot"
  wait $pid
else
  export -f shoot
  export screenshot dist
  xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    "$WINE_LOADER" "$dist/Setup.exe" & pid=$!
    wid=$(shoot) || exit 1
    xdotool mousemove --window "$wid" 491 246 click 1   # Cancel
    wait $pid'
  echo "screenshot: $screenshot"
fi
"$WINE_SERVER" -k 2>/dev/null || true
