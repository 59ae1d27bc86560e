# Sourced by the GUI tests: a private Wine prefix with a display, Setup.exe started in a
# distribution folder, and helpers to click, sample pixels and take screenshots.
# Needs: DISPLAY (run under xvfb-run), xdotool, ImageMagick. Set before sourcing: SETUP_EXE (its
# bitness picks Wine) and out, the test's output folder (made here if missing), which holds the
# Wine prefix and Wine's output.

: "${SETUP_EXE:?}" "${out:?}"
VELMORA_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mkdir -p "$out"
export WINEPREFIX="$out/prefix"
export VELMORA_KEEP_DISPLAY=1
# shellcheck source=../../cmake/wine-env.sh
source "$VELMORA_SOURCE_DIR/cmake/wine-env.sh" "$SETUP_EXE"
# shellcheck source=program_view.sh
source "$VELMORA_SOURCE_DIR/tests/e2e/program_view.sh"

# Starts Setup.exe (with any further arguments) in the background (its Wine output in
# $out/wine.log) as $setup_pid; on exit the program and the prefix's server are ended, whether or
# not it has already ended itself.
start_setup() {
  "$WINE_LOADER" "$@" >"$out/wine.log" 2>&1 &
  setup_pid=$!
  trap 'kill $setup_pid 2>/dev/null || true; "$WINE_SERVER" -k 2>/dev/null || true' EXIT
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the wizard PROGRAM (start_setup) with /LOG=C:\NAME, the file $log then names, and waits
# for its window, whose id $wid then holds.
# Usage: start_wizard PROGRAM NAME
start_wizard() {
  log="$WINEPREFIX/drive_c/$2"
  start_setup "$1" "/LOG=C:\\$2"
  wid=$(wait_for_window "Velmora Setup") || fail "no window captioned 'Velmora Setup'"
}

# The page the wizard shows now, from its log ($log, the file its /LOG switch names): the last
# page line.
current_page() { tr -d '\r' < "$log" 2>/dev/null | sed -n 's/^[0-9: -]*page //p' | tail -n 1; }
# Waits up to 60 s for the wizard to show the page; a screenshot of what it shows instead on failure.
expect_page() {
  for _ in $(seq 1 240); do [ "$(current_page)" = "$1" ] && return 0; sleep 0.25; done
  screenshot "$wid" "$out/failed-on-$(current_page).png" || true
  fail "expected page $1, the wizard shows $(current_page)"
}

# The window's id once it is mapped, or a failure after 60 s.
wait_for_window() {
  local name=$1 id
  for _ in $(seq 1 120); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

# Clicks at design coordinates of the wizard's client area (96 DPI under Xvfb).
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.8; }

# The colour of one pixel of a screenshot as "srgb(r,g,b)".
pixel() { /usr/bin/convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }

screenshot() { import -window "$1" "$2" 2>/dev/null || fail "cannot take screenshot $2"; }

is_white() { case "$1" in *"255,255,255"*|white) return 0 ;; *) return 1 ;; esac; }
