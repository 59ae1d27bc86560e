#!/bin/bash
# Extraction benchmark: builds what it needs (build/bench-native, -win32, -win64 where wine32
# cannot run), makes a large encrypted archive and the other inputs under build/bench, measures
# our reader natively, the real Setup.exe install run under Wine, unzip, 7z and the in-memory
# limit, the peak memory, the mask-matching share, the window-shown time, the start's archive
# check and whole silent installs beside NSIS's and an MSI package's of the same payloads
# (tests/bench/bench_peers.sh), and prints the figures against the targets.
# Not a test of speed: it exits 0 once it has measured every figure, whether each target is met
# or MISSED, and 1 when a figure could not be measured.
#
# Usage: bash scripts/bench.sh
# Settings (environment):
#   BENCH_RUNS     runs per figure, default 5; the median is reported
#   BENCH_CPU      the core the single-core runs are pinned to, default 1
#   BENCH_SIZE     full (default: 400 MB in 2,000 files, one 1 GB entry, 10,000 entries against
#                  1,000 manifest lines) or small (the same kinds of input, a few MB: the test
#                  run's check that the benchmark still runs to its table)
#   BENCH_OUT      where the inputs and the report go, default build/bench
#   BENCH_NATIVE_BUILD, BENCH_WINDOWS_BUILD, BENCH_PRODUCT_BUILD
#                  existing builds to take the programs from instead of building them: a native
#                  one, a Windows one this host's Wine runs (its dist target built), and the
#                  32-bit product (its Setup.exe is only weighed); all three or none
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=${BENCH_OUT:-$source_dir/build/bench}
runs=${BENCH_RUNS:-5}
cpu=${BENCH_CPU:-1}
size=${BENCH_SIZE:-full}
password='bench-Pa55word'
export VELMORA_BENCH_PASSWORD=$password
# The inputs of each size: the mixed payload (files, MB), the single entry (MB), the many small
# entries and the manifest lines that select them, and the window-shown pairs (at least).
case "$size" in
  full)  mixed_files=2000 mixed_mb=400 big_mb=1000 many_entries=10000 many_lines=1000 min_pairs=15 ;;
  small) mixed_files=60 mixed_mb=6 big_mb=8 many_entries=500 many_lines=50 min_pairs=1 ;;
  *) echo "bench: BENCH_SIZE is full or small, not '$size'" >&2; exit 2 ;;
esac
mkdir -p "$out"
cd "$out"

log() { printf '== %s\n' "$*" >&2; }
pin() { taskset -c "$cpu" "$@"; }
now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { LC_ALL=C sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
mb_per_s() { awk -v bytes="$1" -v s="$2" 'BEGIN { printf "%.1f", bytes / 1e6 / s }'; }
uncompressed_bytes() { zipinfo -t "$1" | awk '{ print $3 }'; }
# Wine's name of a file on this machine (its Z: drive).
wine_path() { printf 'Z:%s' "$(realpath "$1" | tr / '\\')"; }
# Peak resident set of a command, in KiB (GNU time's %M).
peak_kib() { /usr/bin/time -f %M -o "$out/time.out" "$@" >/dev/null 2>&1; tail -n1 "$out/time.out"; }

# ---- builds -----------------------------------------------------------------------------------
build() {
  native_build=${BENCH_NATIVE_BUILD:-} win_build=${BENCH_WINDOWS_BUILD:-} win32_build=${BENCH_PRODUCT_BUILD:-}
  if [ -n "$native_build$win_build$win32_build" ]; then
    [ -n "$native_build" ] && [ -n "$win_build" ] && [ -n "$win32_build" ] ||
      { echo "bench: BENCH_NATIVE_BUILD, BENCH_WINDOWS_BUILD and BENCH_PRODUCT_BUILD go together" >&2; exit 2; }
    log "taking the programs from $native_build, $win_build and $win32_build"
  else
    # The Windows build is the one the tests run under this host's Wine (scripts/wine-preset.sh):
    # the product itself where wine32 runs, else the same sources for 64-bit Windows.
    local wine_preset
    wine_preset=$(bash "$source_dir/scripts/wine-preset.sh")
    native_build=$source_dir/build/bench-native
    win_build=$source_dir/build/bench-$wine_preset
    win32_build=$source_dir/build/bench-win32
    log "building natively (Release) in $native_build"
    cmake -S "$source_dir" -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    # bench_window_shown only where the X11 headers are: without it the window is found by
    # polling with xdotool.
    cmake --build "$native_build" -j2 --target bench_programs >/dev/null
    log "building for Windows ($wine_preset, Release) in $win_build"
    cmake -S "$source_dir" -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/$([ "$wine_preset" = win32 ] && echo i686 || echo x86_64)-w64-mingw32-posix.cmake" >/dev/null
    cmake --build "$win_build" -j2 --target bench_programs >/dev/null
    # The product is the 32-bit build: where wine32 cannot run, only its size is measured.
    if [ "$win32_build" != "$win_build" ]; then
      log "building for 32-bit Windows (Release) in $win32_build"
      cmake -S "$source_dir" -B "$win32_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/i686-w64-mingw32-posix.cmake" >/dev/null
      cmake --build "$win32_build" -j2 --target Setup >/dev/null
    fi
  fi
  zipcheck=$native_build/src/tools/zipcheck/zipcheck
  inmemory=$native_build/tests/bench/bench_inmemory_limit
  manifest_run=$native_build/tests/bench/bench_manifest_run
  setup_exe=$win_build/src/Setup.exe
  minimal_exe=$win_build/tests/bench/bench_minimal_window.exe
  system_parts_exe=$win_build/tests/bench/bench_minimal_window_system_parts.exe
  window_shown=$native_build/tests/bench/bench_window_shown
  # The Wine that runs the Windows build (wine64 for the x64 build, chosen from its PE header).
  wine_name=$(WINEPREFIX=$out/unused source "$source_dir/cmake/wine-env.sh" "$setup_exe" && basename "$WINE_LOADER")
}

# ---- inputs (made once for each size; delete the output folder to make them again) ----------
make_inputs() {
  local maker=$source_dir/tests/bench/make_payload.py
  # Inputs made for another size, or by an older benchmark, are made again.
  local id="size=$size mixed=$mixed_files/$mixed_mb big=$big_mb many=$many_entries/$many_lines manifest=sample+bench"
  if [ "$(cat inputs.id 2>/dev/null)" != "$id" ]; then
    rm -rf dist payload payload-mixed payload-mixed.done big.zip many.zip many.manifest inputs.id
  fi
  # The payload folder stays beside the archive for the peers' packages: an archive without it is
  # made again.
  if [ ! -f dist/Setup.zip ] || [ ! -d payload ]; then
    if [ ! -f payload-mixed.done ]; then
      log "making the mixed payload ($mixed_files files, $mixed_mb MB)"
      rm -rf payload-mixed && python3 "$maker" mixed payload-mixed "$mixed_files" "$mixed_mb" && touch payload-mixed.done
    fi
    log "making the distribution"
    # The sample product with its manifest, so that the install run has every step's files and
    # the distribution passes the release check, and one line more that selects the bench
    # payload (bench\dirNN\...) into the install directory, where it is written flat. The
    # folder stays (hard links) for the peers' packages of the same files.
    rm -rf payload nsis-large* msi-large* && mkdir payload && cp -al payload-mixed payload/bench
    cp -a "$win_build/demo/payload/." payload/
    printf '\tbench\\*\\*.*\r\n' >> payload/MainProgramList.txt
    # The Windows build's dist target built distcheck for this machine beside it.
    DISTCHECK=$win_build/host-tools/src/tools/distcheck/distcheck \
      bash "$source_dir/demo/build_dist.sh" "$out/dist" "$setup_exe" "$out/payload" "$password" >/dev/null
  fi
  cp "$setup_exe" dist/Setup.exe   # the current build, whatever built the archive
  archive=$out/dist/Setup.zip
  archive_bytes=$(uncompressed_bytes "$archive")

  if [ ! -f big.zip ]; then
    log "making an archive with one $big_mb MB entry"
    rm -rf big && mkdir big && python3 "$maker" big big/one-entry.bin "$big_mb"
    (cd big && zip -q -X -1 -P "$password" ../big.zip one-entry.bin)
    rm -rf big
  fi
  if [ ! -f many.zip ]; then
    log "making an archive of $many_entries entries and a manifest of $many_lines lines"
    rm -rf many && python3 "$maker" many many/files many.manifest "$many_entries" "$many_lines"
    (cd many/files && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' '\0' |
       xargs -0 zip -q -X -P "$password" ../../many.zip)
    rm -rf many
  fi
  echo "$id" > inputs.id
}

# ---- native extraction: ours, unzip, 7z, the in-memory limit ------------------------------------
# One extraction into a fresh folder (made empty before the clock starts); prints its seconds.
time_extraction() {
  local target=$out/extract start end
  rm -rf "$target" && mkdir -p "$target"
  start=$(now)
  "$@" "$target" >/dev/null
  end=$(now)
  rm -rf "$target"
  elapsed "$start" "$end"
}
ours() { pin "$zipcheck" --password-env VELMORA_BENCH_PASSWORD "$archive" "$1"; }
info_unzip() { pin unzip -P "$password" -o -q "$archive" -d "$1"; }
seven_zip() { pin 7z x -p"$password" -y -bd -o"$1" "$archive"; }

# The four take turns in each round, so that a change in the machine's load (it is shared)
# falls on all of them alike. Round 0 warms up (and brings the archive into the page cache).
measure_native() {
  log "native extraction, pinned to core $cpu, $runs rounds after a warm-up"
  : > native.times
  for i in $(seq 0 "$runs"); do
    local a b c d
    a=$(time_extraction ours)
    b=$(time_extraction info_unzip)
    c=$(time_extraction seven_zip)
    d=$(pin "$inmemory" "$archive" 1 | awk '$1 == "inmemory_mb_per_s" { print $2 }')
    [ "$i" -eq 0 ] || echo "$a $b $c $d" >> native.times
  done
  ours_rate=$(mb_per_s "$archive_bytes" "$(awk '{ print $1 }' native.times | median)")
  unzip_rate=$(mb_per_s "$archive_bytes" "$(awk '{ print $2 }' native.times | median)")
  seven_rate=$(mb_per_s "$archive_bytes" "$(awk '{ print $3 }' native.times | median)")
  limit_rate=$(awk '{ print $4 }' native.times | median)
}

measure_memory() {
  log "peak resident memory"
  rm -rf mem && mkdir mem
  ours_peak=$(peak_kib "$zipcheck" --password-env VELMORA_BENCH_PASSWORD "$archive" mem)
  rm -rf mem && mkdir mem
  ours_big_peak=$(peak_kib "$zipcheck" --password-env VELMORA_BENCH_PASSWORD big.zip mem)
  rm -rf mem && mkdir mem
  unzip_peak=$(peak_kib unzip -P "$password" -o -q "$archive" -d mem)
  rm -rf mem
}

measure_masks() {
  log "a $many_lines-line manifest against $many_entries entries"
  pin "$manifest_run" many.zip many.manifest "$out/many-out" "$runs" > masks.out
  rm -rf many-out
  mask_share=$(awk '$1 == "mask_share_percent" { print $2 }' masks.out)
  manifest_seconds=$(awk '$1 == "manifest_run_s" { print $2 }' masks.out)
}

source "$source_dir/tests/bench/bench_wine.sh"
source "$source_dir/tests/bench/bench_archive_check.sh"
source "$source_dir/tests/bench/bench_peers.sh"

# ---- report ------------------------------------------------------------------------------------
verdict() {
  awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {
    ok = (op == ">=") ? v >= t : (op == "<=") ? v <= t : v < t
    print (v != "" && ok) ? "met" : "MISSED" }'
}
row() { printf '| %-48s | %12s | %-12s | %-6s |\n' "$1" "$2" "$3" "$4"; }

report() {
  local vs_unzip vs_limit wine_vs_native window_ratio size_mb
  vs_unzip=$(ratio "$ours_rate" "$unzip_rate")
  vs_limit=$(ratio "$ours_rate" "$limit_rate")
  wine_vs_native=$(ratio "$wine_rate" "$ours_rate")
  window_ratio=$(ratio "$setup_window_s" "$minimal_window_s")
  size_mb=$(awk -v b="$(stat -c %s "$win32_build/src/Setup.exe")" 'BEGIN { printf "%.2f", b / 1048576 }')
  {
    echo
    echo "Extraction benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $runs runs each (median)," \
         "$size inputs"
    echo "archive: $(zipinfo -t "$archive" | awk '{ print $1 }') entries, $archive_bytes bytes uncompressed," \
         "$(stat -c %s "$archive") bytes on disk (zip -9 -P)"
    echo
    row "figure" "value" "target" "result"
    row "---" "---" "---" "---"
    row "ours, native, one core (MB/s)" "$ours_rate" "" ""
    row "unzip -P -o -q, one core (MB/s)" "$unzip_rate" "" ""
    row "7z x -p, one core (MB/s)" "$seven_rate" "" ""
    row "in-memory limit, one core (MB/s)" "$limit_rate" "" ""
    row "Setup.exe install run under $wine_name (MB/s)" "$wine_rate" "" ""
    archive_check_rows
    row "ours / unzip" "$vs_unzip" ">= 1.3" "$(verdict "$vs_unzip" '>=' 1.3)"
    row "ours / 7z" "$(ratio "$ours_rate" "$seven_rate")" "" ""
    row "ours / in-memory limit" "$vs_limit" ">= 0.85" "$(verdict "$vs_limit" '>=' 0.85)"
    row "install run under Wine / ours native" "$wine_vs_native" ">= 0.8" "$(verdict "$wine_vs_native" '>=' 0.8)"
    row "peak memory, ours, this archive (KiB)" "$ours_peak" "< 8192" "$(verdict "$ours_peak" '<' 8192)"
    row "peak memory, ours, one $big_mb MB entry (KiB)" "$ours_big_peak" "< 8192" "$(verdict "$ours_big_peak" '<' 8192)"
    row "peak memory, unzip, this archive (KiB)" "$unzip_peak" "" ""
    row "mask matching share of a manifest run (%)" "$mask_share" "< 10" "$(verdict "$mask_share" '<' 10)"
    row "  ($many_lines lines x $many_entries entries, run in s)" "$manifest_seconds" "" ""
    row "Setup.exe size, i686 build, the product (MiB)" "$size_mb" "< 4" "$(verdict "$size_mb" '<' 4)"
    row "window shown: minimal Win32 program (s)" "$minimal_window_s" "" ""
    row "window shown: Setup.exe (s)" "$setup_window_s" "" ""
    row "window shown: minimal + system parts (s)" "$system_parts_window_s" "" ""
    row "  (that / minimal: the system's share)" "$(ratio "$system_parts_window_s" "$minimal_window_s")" "" ""
    row "window shown: Setup.exe / minimal" "$window_ratio" "<= 1.2" "$(verdict "$window_ratio" '<=' 1.2)"
    peer_rows
  } | tee report.txt
}

# Names every figure that was not measured (empty, not a number, or a rate, time or size of 0):
# a run that reached the table with a hole in it has not measured what it says.
unmeasured() {
  local name value
  for name in ours_rate unzip_rate seven_rate limit_rate wine_rate ours_peak ours_big_peak unzip_peak \
              manifest_seconds minimal_window_s setup_window_s system_parts_window_s mask_share \
              archive_check_s sample_ours_s sample_nsis_s large_ours_s large_nsis_s \
              ${has_msi:+sample_msi_s large_msi_s}; do
    value=${!name:-}
    awk -v v="$value" -v share="$([ "$name" = mask_share ] && echo 1)" \
      'BEGIN { exit !(v ~ /^[0-9]+(\.[0-9]+)?$/ && (share || v + 0 > 0)) }' || echo "$name"
  done
}

# Whatever stops the benchmark, no Wine process of its prefixes outlives it.
trap '"$source_dir/cmake/wine-stop-under.sh" "$out" >/dev/null' EXIT

build
make_inputs
measure_native
measure_memory
measure_masks
measure_wine_install
measure_archive_check
measure_peer_installs
measure_window_shown
report
missing=$(unmeasured)
if [ -n "$missing" ]; then
  echo "bench: not measured: $(echo $missing)" >&2
  exit 1
fi
