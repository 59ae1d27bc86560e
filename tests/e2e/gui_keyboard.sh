#!/bin/bash
# A whole new installation walked with the keyboard alone in the real Setup.exe under Wine and
# Xvfb: Space presses the focused button or ticks the focused box, Tab and Shift+Tab move the
# focus in the visual order past hidden and disabled controls, each page change puts the focus on
# the page's first control that can take it (or on Next), and Enter and Escape press nothing.
# The install directory and the therapist's name are typed. Pages are followed in the setup log.
# Usage: gui_keyboard.sh DIST_DIR OUTPUT_DIR   (run under xvfb-run)
set -euo pipefail
dist=$(realpath -e "$1")
out=$(realpath -m "$2")
rm -rf "$out"
SETUP_EXE="$dist/Setup.exe"
source "$(dirname "$0")/gui_lib.sh"
wine_prepare_prefix

press() { xdotool key --delay 150 "$@"; sleep 0.6; }

start_wizard "$SETUP_EXE" keyboard.log
xdotool windowfocus --sync "$wid" 2>/dev/null || true
expect_page tsIntro
sleep 1

# Enter and Escape press nothing; the focus is on Next, and Space presses it.
press Return Escape
sleep 1
[ "$(current_page)" = tsIntro ] || fail "Enter or Escape pressed a button"
screenshot "$wid" "$out/1-intro.png"
press space
expect_page tsLicenseAgreement

# The licence text has the focus; Tab reaches the acceptance box, Space ticks it, Tab reaches the
# Next button it enabled: Enter and Escape press nothing there either (nor in the licence text),
# Space presses it.
screenshot "$wid" "$out/2-licence.png"
press Escape Return Tab space Tab Return Escape
sleep 1
[ "$(current_page)" = tsLicenseAgreement ] || fail "Enter or Escape pressed a button reached with Tab"
press space
expect_page tsInstallDir

# The install path has the focus: a folder of our own is typed. Shift+Tab goes back past Cancel
# to Install.
screenshot "$wid" "$out/3-install-dir.png"
press End shift+Home BackSpace
xdotool type --delay 40 'c:\clinic\velmora'
sleep 0.5
screenshot "$wid" "$out/3b-typed.png"
press shift+Tab shift+Tab space
# "Directory does not exist. Create it?": the box's Yes button has the focus.
sleep 1
press space
expect_page tsTherapist

# The therapist's name has the focus (the demo database's first therapist shows in it).
sleep 1
screenshot "$wid" "$out/4-therapist.png"
press End shift+Home BackSpace
xdotool type --delay 40 'kim keyboard'
sleep 0.5
press Tab space
expect_page tsSetupComplete
screenshot "$wid" "$out/5-complete.png"

install="$WINEPREFIX/drive_c/clinic/velmora"
[ -f "$install/Velmora.exe" ] || fail "nothing was installed into the typed folder"
sqlite3 "$install/vl_data.mdb" "SELECT Therapist_Name FROM Therapists ORDER BY rowid LIMIT 1" |
  grep -qx "kim keyboard" || fail "the typed therapist was not stored"

# On the completion page the run-now box has the focus; Tab reaches Finish.
press Tab space
for _ in $(seq 1 40); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.25; done
kill -0 "$setup_pid" 2>/dev/null && fail "Finish was not pressed"
wait "$setup_pid" || fail "Setup.exe ended with status $?"
grep -q 'exit 0 (the installation completed)' "$log" || fail "the log does not end with a completed installation"
echo "screenshots: $(ls "$out"/*.png | tr '\n' ' ')"
