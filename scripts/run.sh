#!/usr/bin/env bash
# The main job: builds Setup.exe and the sample distribution, and runs the wizard under Wine.
# With a display (DISPLAY set) the wizard opens there for you to use. Without one, an unattended
# installation (/SILENT) runs under Xvfb: its progress is printed from the setup log, a screenshot
# is taken of each page it enters and of the installed product started at Finish, and the
# outcome is printed with the screenshots' paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh

preset=$(bash scripts/wine-preset.sh)
echo "building ($preset)..."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target dist >/dev/null
dist="$root/build/$preset/dist"
out="$root/build/run"
rm -rf "$out" && mkdir -p "$out/screenshots"
echo "distribution: $dist"

export WINEPREFIX="$out/prefix" VELMORA_KEEP_DISPLAY=1
source cmake/wine-env.sh "$dist/Setup.exe"
wine_prepare_prefix
trap '"$WINE_SERVER" -k 2>/dev/null || true' EXIT

if [ -n "${DISPLAY:-}" ]; then
  echo "starting the wizard on $DISPLAY (machine: $WINEPREFIX)"
  "$WINE_LOADER" "$dist/Setup.exe"
  exit 0
fi

export dist out
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  log="$WINEPREFIX/drive_c/setup.log"
  "$WINE_LOADER" "$dist/Setup.exe" /SILENT /SUPPRESSMSGBOXES /TASKS=desktopicon,startmenu,demodata \
      "/THERAPIST=Dr Sample Therapist" /RUN "/LOG=C:\setup.log" >/dev/null 2>&1 &
  pid=$!
  shown=0
  shoot() {
    local wid
    wid=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
    [ -n "$wid" ] && import -window "$wid" "$out/screenshots/$2.png" 2>/dev/null && echo "  screenshot: $out/screenshots/$2.png"
  }
  while kill -0 $pid 2>/dev/null || [ $shown -lt "$(wc -l < "$log" 2>/dev/null || echo 0)" ]; do
    if [ -f "$log" ]; then
      total=$(wc -l < "$log")
      while [ $shown -lt $total ]; do
        shown=$((shown + 1))
        line=$(sed -n "${shown}p" "$log" | tr -d "\r")
        echo "$line"
        case "$line" in *" page "*) shoot "Velmora Setup" "$shown-${line##* page }" ;; esac
      done
    fi
    sleep 0.3
  done
  wait $pid; status=$?
  sleep 3
  shoot "Velmora 2006 - Dr Sample Therapist" "installed-product" || true
  exit $status' && status=0 || status=$?
echo "Setup.exe exit code: $status (0 = the installation completed)"
installed=$(tr -d '\r' < "$WINEPREFIX/drive_c/setup.log" | sed -n 's/.* install directory: //p' | tail -n 1)
echo "installed into: ${installed:-nothing} ($WINEPREFIX/drive_c)"
exit $status
