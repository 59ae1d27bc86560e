# Sourced by scripts/bench.sh: the measurements of the real Setup.exe under Wine. Its own builds
# are the win64 build of the same sources under /usr/lib/wine/wine64 (this machine's kernel cannot
# run 32-bit Linux programs, so wine32 cannot start); cmake/wine-env.sh picks the loader from the
# program's PE header.
# Uses from the caller: out, runs, min_pairs, archive, archive_bytes, setup_exe, minimal_exe,
# system_parts_exe, win_build, wine_name, window_shown, source_dir, log, now, elapsed, median,
# mb_per_s.

# The unattended install run with everything selected, in a fresh prefix each time. Its log
# lines carry the time to the second only, but each is written the moment it happens: a reader
# following the file stamps them as they arrive, to the microsecond. The run is timed from "page tsInstallDir" (the page the click on
# Install is made on; nothing but typing the options comes between) to "page tsTherapist".
measure_wine_install() {
  log "the install run under $wine_name, $runs runs after a warm-up, a fresh prefix each"
  local seconds
  seconds=$(
    export WINEPREFIX=$out/wine-install/prefix
    source "$source_dir/cmake/wine-env.sh" "$setup_exe"
    for i in $(seq 0 "$runs"); do
      "$WINE_SERVER" -k 2>/dev/null || true
      rm -rf "$WINEPREFIX" && mkdir -p "$out/wine-install"
      wine_prepare_prefix
      local setup_log=$WINEPREFIX/drive_c/setup.log stamped=$out/wine-install/stamped-$i.log status=0
      : > "$setup_log"
      "$WINE_LOADER" "$out/dist/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES '/LOG=C:\setup.log' \
        >"$out/wine-install/wine.log" 2>&1 &
      local setup_pid=$!
      tail -n +1 -F --pid="$setup_pid" "$setup_log" 2>/dev/null |
        while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "${line%$'\r'}"; done > "$stamped" &
      local stamper=$!
      wait "$setup_pid" || status=$?
      wait "$stamper" || true
      if [ "$status" -ne 0 ] || ! grep -q ' page tsTherapist$' "$stamped"; then
        echo "install run $i ended with $status without reaching the therapist page (see $stamped)" >&2
        continue
      fi
      local from to
      from=$(awk '/ page tsInstallDir$/ { print $1; exit }' "$stamped")
      to=$(awk '/ page tsTherapist$/ { print $1; exit }' "$stamped")
      [ "$i" -eq 0 ] || elapsed "$from" "$to"
    done | median
    "$WINE_SERVER" -k 2>/dev/null || true
  )
  if [ -n "$seconds" ]; then wine_rate=$(mb_per_s "$archive_bytes" "$seconds"); else wine_rate=0; fi
  rm -rf "$out/wine-install/prefix"
}

# Seconds from starting a program under Wine until its window is mapped and visible: from the
# display's own map events (tests/bench/window_shown.c) where that helper was built, else by
# polling every 10 ms with xdotool (its own --sync waits half a second between looks, too coarse
# for a ratio; the polling adds up to a look's cost to every figure).
time_window_shown() {
  local exe=$1 title=$2 start end pid
  if [ -x "${window_shown:-}" ]; then
    "$window_shown" "$title" 60 "$WINE_LOADER" "$exe"
    return
  fi
  start=$(now)
  "$WINE_LOADER" "$exe" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 6000); do
    if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then break; fi
    sleep 0.01
  done
  end=$(now)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  elapsed "$start" "$end"
}

# The rounds of the window-shown measurement, on the display given (run by cmake/with-xvfb.sh, in
# a new shell: everything it uses is exported): one prefix with a running wineserver; in each
# round the minimal program, Setup.exe and the system-parts program take turns; one line of
# seconds per round after the warm-up.
window_rounds() {
  source "$source_dir/cmake/wine-env.sh" "$setup_exe"
  rm -rf "$WINEPREFIX" && mkdir -p "$(dirname "$WINEPREFIX")"
  wine_prepare_prefix
  local i minimal setup system_parts
  for i in $(seq 0 "$pairs"); do
    minimal=$(time_window_shown "$minimal_exe" 'Bench Minimal Window')
    setup=$(time_window_shown "$win_build/dist/Setup.exe" 'Velmora Setup')
    system_parts=$(time_window_shown "$system_parts_exe" 'Bench Minimal Window With System Parts')
    [ "$i" -eq 0 ] || echo "$minimal $setup $system_parts"
  done
  "$WINE_SERVER" -k 2>/dev/null || true
}

# Setup.exe (the sample distribution, as a user starts it) against a minimal Win32 program and
# the same program with what Setup.exe takes from the system, in turns, on a private Xvfb display.
measure_window_shown() {
  # Starts take under a second and vary with the machine's load: at least 15 pairs (full size).
  local pairs=$(( runs > min_pairs ? runs : min_pairs ))
  log "window shown under $wine_name on Xvfb, $pairs runs each after a warm-up"
  (
    export pairs source_dir setup_exe minimal_exe system_parts_exe win_build window_shown
    export VELMORA_KEEP_DISPLAY=1 WINEPREFIX=$out/wine-window/prefix
    export -f window_rounds time_window_shown now elapsed
    "$source_dir/cmake/with-xvfb.sh" bash -c window_rounds
  ) > "$out/window.times"
  minimal_window_s=$(awk '{ print $1 }' "$out/window.times" | median)
  setup_window_s=$(awk '{ print $2 }' "$out/window.times" | median)
  system_parts_window_s=$(awk '{ print $3 }' "$out/window.times" | median)
  rm -rf "$out/wine-window/prefix"
}
