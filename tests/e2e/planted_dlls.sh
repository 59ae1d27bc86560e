#!/bin/bash
# Planted DLLs beside Setup.exe and in its current folder: none is ever loaded, the install completes.
# A probe DLL under every name in tests/helpers/dll_probe is put beside Setup.exe and into the
# folder it is started from, each forced ahead of Wine's own DLL with WINEDLLOVERRIDES=name=n,b,
# as Windows searches the program's folder before its own for a DLL that is not a known DLL. The
# real Setup.exe then installs the sample distribution, unattended or clicked through under Xvfb
# with the folder dialog opened: no marker appears, and WINEDEBUG=+loaddll's trace shows no load
# from either folder.
# Usage: planted_dlls.sh DIST_DIR PROBE_DIR WORK_DIR unattended|gui   (gui: under xvfb-run)
set -euo pipefail
dist_source=$(realpath -e "$1") probes=$(realpath -e "$2") mode=$4
out=$(realpath -m "$3")/planted-$mode
here=$(cd "$(dirname "$0")" && pwd)
VELMORA_SOURCE_DIR=$(cd "$here/../.." && pwd)
case "$mode" in unattended|gui) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac
rm -rf "$out" && mkdir -p "$out"
export WINEPREFIX="$out/prefix"

# The planted folders' names are unique in every path, so that the trace can be searched for them.
dist="$out/planted-dist" start_dir="$out/planted-cwd" clean_dir="$out/control"
cp -a "$dist_source" "$dist"
mkdir -p "$start_dir" "$clean_dir"
SETUP_EXE="$dist/Setup.exe"
if [ "$mode" = gui ]; then
  source "$here/gui_lib.sh"
else
  # shellcheck source=../../cmake/wine-env.sh
  source "$VELMORA_SOURCE_DIR/cmake/wine-env.sh" "$SETUP_EXE"
fi
trap '"$WINE_SERVER" -k 2>/dev/null || true' EXIT   # start_setup widens it to the program
markers() { find "$dist" "$start_dir" -name '*.dll.loaded' | sort; }
show_markers() { local m; for m in $(markers); do echo "  $m: loaded by $(tr -d '\r' <"$m" | paste -sd,)"; done; }
# Every failure names the probes loaded so far: a planted DLL can also be why a run goes wrong.
fail() { show_markers >&2; echo "FAIL: $*" >&2; exit 1; }
# The prefix and its own processes start before anything is planted or overridden.
wine_prepare_prefix

mapfile -t names < <(grep -v '^$' "$probes/names.txt")
[ ${#names[@]} -gt 0 ] || fail "no probe names in $probes/names.txt"
for name in "${names[@]}"; do
  [ -f "$probes/$name.dll" ] || fail "the probe $name.dll is not built"
  cp "$probes/$name.dll" "$dist/" && cp "$probes/$name.dll" "$start_dir/"
done
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;$(IFS=,; echo "${names[*]}")=n,b"
export WINEDEBUG=-all,err+module,+loaddll

# Loads from either planted folder in a trace, the program's own image aside.
planted_loads() { grep -a 'Loaded L"' "$1" | grep -aiE 'planted-(dist|cwd)' | grep -aviE '\\setup\.exe"' || true; }

# The controls: without them the test would pass if the probes never loaded at all (a wrong
# bitness, an override Wine ignores). A program beside the probes that loads each name by itself
# must load every probe from its own folder; from a clean folder, started in the planted current
# folder, it must reach the probes there for the names Wine has no DLL of its own for (Wine looks
# in the current folder after its system folder, so those are the names a current folder can
# plant here).
cp "$probes/dll_probe_control.exe" "$dist/" && cp "$probes/dll_probe_control.exe" "$clean_dir/"
(cd "$start_dir" && "$WINE_LOADER" "$dist/dll_probe_control.exe" "${names[@]/%/.dll}" >"$out/control.log" 2>&1) ||
  fail "the control program could not load every probe (see $out/control.log)"
for name in "${names[@]}"; do
  [ -f "$dist/$name.dll.loaded" ] || fail "control: the probe $name.dll beside the program was not loaded"
done
find "$dist" "$start_dir" -name '*.dll.loaded' -delete
(cd "$start_dir" && "$WINE_LOADER" "$clean_dir/dll_probe_control.exe" "${names[@]/%/.dll}" >>"$out/control.log" 2>&1) ||
  fail "the control program could not load every name from a clean folder (see $out/control.log)"
[ -n "$(find "$start_dir" -name '*.dll.loaded')" ] || fail "control: no probe in the current folder was ever loaded"
find "$dist" "$start_dir" -name '*.dll.loaded' -delete
rm "$dist/dll_probe_control.exe"

installed_program() { find "$WINEPREFIX/drive_c" -maxdepth 3 -ipath '*/program files*/velmora/velmora.exe' | head -n1; }

if [ "$mode" = unattended ]; then
  status=0
  (cd "$start_dir" && "$WINE_LOADER" "$SETUP_EXE" /VERYSILENT /SUPPRESSMSGBOXES '/LOG=C:\setup.log' \
     >"$out/wine.log" 2>&1) || status=$?
  log="$WINEPREFIX/drive_c/setup.log"
  [ -z "$(markers)" ] || { fail "planted DLLs were loaded (exit code $status)"; }
  [ -z "$(planted_loads "$out/wine.log")" ] || { planted_loads "$out/wine.log" >&2; fail "loads from a planted folder"; }
  [ "$status" -eq 0 ] || { sed 's/^/  log: /' "$log" >&2 || true; fail "exit code $status, want 0"; }
  grep -qF "exit 0 (the installation completed)" "$log" || fail "the log does not end with a completed installation"
else
  cd "$start_dir"
  start_wizard "$SETUP_EXE" setup.log
  sleep 1
  click_at "$wid" 411 246                      # Next >
  click_at "$wid" 104 199                      # I accept ...
  click_at "$wid" 411 246                      # Next >: the install-directory page
  click_at "$wid" 471 45                       # Browse
  browser=$(wait_for_window "Velmora Installation Path") || fail "Browse did not open the folder dialog"
  sleep 1
  screenshot "$browser" "$out/1-folder-dialog.png"
  xdotool key --window "$browser" Escape 2>/dev/null
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name '^Velmora Installation Path$' >/dev/null 2>&1 || break
    sleep 0.25
  done
  xdotool search --onlyvisible --name '^Velmora Installation Path$' >/dev/null 2>&1 && fail "Escape did not close the folder dialog"
  click_at "$wid" 411 246                      # Install: the run, then the therapist page
  for _ in $(seq 1 120); do
    screenshot "$wid" "$out/2-therapist.png"
    is_white "$(pixel "$out/2-therapist.png" 400 141)" && break
    sleep 0.5
  done
  is_white "$(pixel "$out/2-therapist.png" 400 141)" || fail "the therapist page did not appear"
  click_at "$wid" 411 246                      # Next >: the completion page
  screenshot "$wid" "$out/3-complete.png"
  click_at "$wid" 491 246                      # Finish
  for _ in $(seq 1 40); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.25; done
  status=0
  wait "$setup_pid" || status=$?
  [ -z "$(markers)" ] || { fail "planted DLLs were loaded (exit code $status)"; }
  [ -z "$(planted_loads "$out/wine.log")" ] || { planted_loads "$out/wine.log" >&2; fail "loads from a planted folder"; }
  [ "$status" -eq 0 ] || fail "Setup.exe ended with status $status"
  grep -qF "page tsSetupComplete" "$WINEPREFIX/drive_c/setup.log" || fail "the completion page was not reached"
fi
[ -n "$(installed_program)" ] || fail "the installation did not complete: no Velmora.exe under Program Files"

# A passed run's prefix is not worth keeping; a failed one stays for a look.
"$WINE_SERVER" -k 2>/dev/null || true
"$WINE_SERVER" -w 2>/dev/null || true
rm -rf "$WINEPREFIX" || true
echo "planted DLLs ($mode): none of ${#names[@]} names loaded from the program's or the current folder"
