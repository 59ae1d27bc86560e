#!/bin/bash
# The real Setup.exe under Wine and Xvfb: its window opens with the caption "Velmora Setup";
# clicks reach the licence and install-directory pages; a screenshot of each page is written.
# Usage: gui_walk.sh SETUP_EXE OUTPUT_DIR   (run under xvfb-run)
set -euo pipefail
SETUP_EXE=$(realpath -e "$1")
out=$(realpath -m "$2")   # -m: the output folder need not exist yet
rm -rf "$out"
source "$(dirname "$0")/gui_lib.sh"
wine_prepare_prefix

# A distribution folder: the program, an archive holding an empty manifest, the settings.
dist="$out/dist"
mkdir -p "$dist/src"
cp "$SETUP_EXE" "$dist/Setup.exe"
: > "$dist/src/MainProgramList.txt"
(cd "$dist/src" && zip -q -P gui-test-pw ../Setup.zip MainProgramList.txt)
printf '[Setup]\r\nArchivePassword=gui-test-pw\r\n' > "$dist/Setup.ini"

start_wizard "$dist/Setup.exe" walk.log
sleep 1
screenshot "$wid" "$out/1-intro.png"

# Areas that are white on one page and button-face grey on the others: a point of the licence
# memo where the install-directory page is empty, and a point of the install-path edit box.
memo=(400 100)
edit=(400 45)
is_white "$(pixel "$out/1-intro.png" "${memo[@]}")" && fail "the introduction page shows the licence"

click_at "$wid" 411 246   # Next >
screenshot "$wid" "$out/2-licence.png"
is_white "$(pixel "$out/2-licence.png" "${memo[@]}")" || fail "Next did not show the licence page"

click_at "$wid" 411 246   # Next > is disabled until the licence is accepted
screenshot "$wid" "$out/2b-licence-still.png"
is_white "$(pixel "$out/2b-licence-still.png" "${memo[@]}")" || fail "Next worked without accepting the licence"

click_at "$wid" 104 199   # I accept ...
click_at "$wid" 411 246   # Next >
screenshot "$wid" "$out/3-install-dir.png"
is_white "$(pixel "$out/3-install-dir.png" "${edit[@]}")" && ! is_white "$(pixel "$out/3-install-dir.png" "${memo[@]}")" ||
  fail "Next did not show the install-directory page"

click_at "$wid" 491 246   # Cancel closes the wizard
for _ in $(seq 1 40); do kill -0 $setup_pid 2>/dev/null || break; sleep 0.25; done
kill -0 $setup_pid 2>/dev/null && fail "Cancel did not close the wizard"
wait $setup_pid || fail "Setup.exe ended with status $?"
# The exit code stays 0; the log says that nothing was installed.
grep -qF 'exit 0 (closed by its user on tsInstallDir)' "$log" || fail "the log does not say where the wizard was closed"
echo "screenshots: $out/1-intro.png $out/2-licence.png $out/3-install-dir.png"
