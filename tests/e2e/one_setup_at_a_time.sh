#!/bin/bash
# Two setups at once in the real Setup.exe under Wine and Xvfb: while a user's wizard waits on its
# first page, a second Setup.exe started unattended (boxes suppressed) and a third started as a
# wizard install nothing: each logs why and ends with 1618, the third after a box of its own.
# The first is then walked to its end, undisturbed. The exit codes are read whole through
# exit_code.exe: a Linux shell sees only their low 8 bits under Wine (1618 as 82).
# Usage: one_setup_at_a_time.sh DIST_DIR EXIT_CODE_EXE OUTPUT_DIR   (run under with-xvfb.sh)
set -euo pipefail
dist=$(realpath -e "$1")
exit_code_exe=$(realpath -e "$2")
out=$(realpath -m "$3")
rm -rf "$out"
SETUP_EXE="$dist/Setup.exe"
source "$(dirname "$0")/gui_lib.sh"
wine_prepare_prefix

c="$WINEPREFIX/drive_c"
logged_in() { grep -qF -- "$2" "$1" || fail "$(basename "$1") lacks: $2"; }
another='Another Velmora setup is already running. Let it finish, then start this setup again.'
# Runs Setup.exe through exit_code.exe with the arguments; prints what it printed.
setup_exit_code() { "$WINE_LOADER" "$exit_code_exe" "$SETUP_EXE" "$@" 2>>"$out/wine.log" | tr -d '\r'; }

start_wizard "$SETUP_EXE" first.log
expect_page tsIntro

# A deployment tool's run while the user's wizard is open: no box, nothing installed.
second=$(setup_exit_code /VERYSILENT /SUPPRESSMSGBOXES '/LOG=C:\second.log')
[ "$second" = "exit code 1618" ] || fail "the second setup: '$second', want 'exit code 1618'"
logged_in "$c/second.log" "cannot start: another setup is running (it holds Global\\Velmora 2006 Standard Edition Setup)"
logged_in "$c/second.log" "exit 1618 (another setup is already running)"
if grep -q ' page ' "$c/second.log"; then fail "the second setup entered a page"; fi

# A second wizard: its box says why, and Enter closes it.
setup_exit_code '/LOG=C:\third.log' >"$out/third.out" &
third=$!
# The box: a window with the application title as its caption, the size of a box (the program's
# hidden application window bears the same title).
wait_for_box() {
  local id width
  for _ in $(seq 1 120); do
    for id in $(xdotool search --onlyvisible --name '^Velmora 2006 Standard Edition Setup$' 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')
      [ "${width:-0}" -ge 100 ] && { echo "$id"; return 0; }
    done
    sleep 0.5
  done
  return 1
}
box=$(wait_for_box) || fail "the third setup showed no box"
sleep 0.5
screenshot "$box" "$out/1-another-setup-is-running.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return 2>/dev/null
wait $third || fail "exit_code.exe ended with status $?"
[ "$(cat "$out/third.out")" = "exit code 1618" ] || fail "the third setup: '$(cat "$out/third.out")'"
logged_in "$c/third.log" "message error \"Velmora 2006 Standard Edition Setup\" \"$another\" -> OK"
[ ! -e "$c/Program Files/Velmora" ] && [ ! -e "$c/Program Files (x86)/Velmora" ] ||
  fail "a setup that stood aside installed files"

# The first goes on as if nothing had happened, to a whole installation.
click_at "$wid" 411 246                       # Next >
expect_page tsLicenseAgreement
click_at "$wid" 104 199                       # I accept ...
click_at "$wid" 411 246                       # Next >
expect_page tsInstallDir
click_at "$wid" 411 246                       # Install
expect_page tsTherapist
click_at "$wid" 411 246                       # Next >
expect_page tsSetupComplete
screenshot "$wid" "$out/2-first-setup-complete.png"
logged_in "$log" 'outcome "Installation Complete" "Velmora version 2.0.1.023 has successfully been installed on your system."'
logged_in "$log" "step install run: everything installed"
click_at "$wid" 491 246                       # Finish
wait $setup_pid || fail "the first Setup.exe ended with status $?"
logged_in "$log" "exit 0 (the installation completed)"
echo "screenshots: $(ls "$out"/*.png | tr '\n' ' ')"
