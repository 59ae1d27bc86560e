#!/usr/bin/env bash
# The main job: builds Setup.exe and the sample distribution, and runs the wizard under Wine.
# With a display (DISPLAY set) the wizard opens there for you to use. Without one, the wizard is
# walked under Xvfb by clicks, as a user would (tests/e2e/gui_install.sh): a screenshot of each
# page once the wizard shows it, named after the page, and of the installed product started at
# Finish; the setup log and the screenshots' paths are printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=build-steps.sh
source scripts/build-steps.sh
bash scripts/install-deps.sh

preset=$(bash scripts/wine-preset.sh)
mkdir -p build
echo "building ($preset; the first build takes several minutes, its output goes to build/$preset.build.log)..."
configure_preset "$preset" "build/$preset.configure.log" ||
  { tail -n 30 "build/$preset.configure.log"; echo "configuring $preset failed"; exit 1; }
build_preset "$preset" "build/$preset.build.log" "${VELMORA_JOBS:-$(nproc)}" --target dist ||
  { grep -E 'error|Error' "build/$preset.build.log" | head -n 30; echo "building $preset failed"; exit 1; }
dist="$root/build/$preset/dist"
out="$root/build/run"
echo "distribution: $dist"

if [ -n "${DISPLAY:-}" ]; then
  rm -rf "$out" && mkdir -p "$out"
  export WINEPREFIX="$out/prefix" VELMORA_KEEP_DISPLAY=1
  source cmake/wine-env.sh "$dist/Setup.exe"
  wine_prepare_prefix
  trap '"$WINE_SERVER" -k 2>/dev/null || true' EXIT
  echo "starting the wizard on $DISPLAY (machine: $WINEPREFIX)"
  "$WINE_LOADER" "$dist/Setup.exe"
  exit 0
fi

status=0
cmake/with-xvfb.sh bash tests/e2e/gui_install.sh "$dist" "$out" || status=$?
log="$out/prefix/drive_c/gui_install.log"
[ -f "$log" ] && tr -d '\r' < "$log"
echo "screenshots:"
ls "$out"/*.png 2>/dev/null | sed 's/^/  /'
installed=$(tr -d '\r' < "$log" 2>/dev/null | sed -n 's/.* install directory: //p' | tail -n 1)
echo "installed into: ${installed:-nothing} ($out/prefix/drive_c)"
echo "walk: $([ "$status" -eq 0 ] && echo completed || echo "FAILED (status $status)")"
exit $status
