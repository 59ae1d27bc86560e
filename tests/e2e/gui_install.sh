#!/bin/bash
# A whole installation clicked through in the real Setup.exe under Wine and Xvfb, with a
# screenshot of every page: the completion page reads "Installation Complete", and Finish with
# "Run Velmora now?" starts the sample Velmora.exe, whose window shows the therapist's name.
# The completion page's texts are read from the log, as the program wrote them.
# Usage: gui_install.sh DIST_DIR OUTPUT_DIR   (run under xvfb-run)
set -euo pipefail
dist=$(realpath -e "$1")
out=$(realpath -m "$2")   # -m: the output folder need not exist yet
rm -rf "$out"
SETUP_EXE="$dist/Setup.exe"
source "$(dirname "$0")/gui_lib.sh"
wine_prepare_prefix

start_wizard "$SETUP_EXE" gui_install.log

# Each screenshot is taken once the log says the page is shown, and named after it.
shot() { expect_page "$1"; sleep 0.5; screenshot "$wid" "$out/$2-$1.png"; }
shot tsIntro 1
click_at "$wid" 411 246                       # Next >
shot tsLicenseAgreement 2
click_at "$wid" 104 199                       # I accept ...
click_at "$wid" 411 246                       # Next >
shot tsInstallDir 3
click_at "$wid" 411 246                       # Install: the run, then the therapist page
shot tsTherapist 4
click_at "$wid" 116 141                       # the name box: replace the demo therapist's name
xdotool key End shift+Home BackSpace 2>/dev/null
xdotool type --delay 30 "grace whitlock" 2>/dev/null   # lower case: Xvfb has no shift mapping for Wine
sleep 0.5
screenshot "$wid" "$out/4b-tsTherapist-typed.png"
click_at "$wid" 411 246                       # Next >
shot tsSetupComplete 5
grep -qF 'outcome "Installation Complete" "Velmora version 2.0.1.023 has successfully been installed on your system."' \
  "$log" || fail "the log does not show the completion page's texts"
install_win=$(logged_default_install_dir "$log") ||
  fail "the log names no Program Files folder"
sqlite3 "$(win_to_unix "$install_win")/vl_data.mdb" \
  "SELECT Therapist_Name FROM Therapists ORDER BY rowid LIMIT 1" | grep -qx "grace whitlock" ||
  fail "the therapist was not stored"
click_at "$wid" 112 189                       # Run Velmora now?
click_at "$wid" 491 246                       # Finish
app=$(wait_for_window "Velmora 2006 - grace whitlock") || fail "Velmora.exe did not show the therapist"
sleep 1
screenshot "$app" "$out/6-installed-product.png"
wait $setup_pid || fail "Setup.exe ended with status $?"
grep -qF 'exit 0 (the installation completed)' "$log" || fail "the log does not end with a completed installation"
echo "screenshots: $(ls "$out"/*.png | tr '\n' ' ')"
