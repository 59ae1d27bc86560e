#!/bin/bash
# Extraction benchmark: builds what it needs (build/bench-native, -win64, -win32), makes a
# large encrypted archive and the other inputs under build/bench, measures our reader natively,
# the real Setup.exe install run under Wine, unzip, 7z and the in-memory limit, the peak memory,
# the mask-matching share and the window-shown time, and prints the figures against the targets.
# Not a test: it always exits 0 once it has measured, and prints MISSED for a target it misses.
#
# Usage: bash scripts/bench.sh
# Settings (environment): BENCH_RUNS (runs per figure, default 5; the median is reported),
# BENCH_CPU (the core the single-core runs are pinned to, default 1).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=$source_dir/build/bench
native_build=$source_dir/build/bench-native
win_build=$source_dir/build/bench-win64
win32_build=$source_dir/build/bench-win32
runs=${BENCH_RUNS:-5}
cpu=${BENCH_CPU:-1}
password='bench-Pa55word'
export VELMORA_BENCH_PASSWORD=$password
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
# Peak resident set of a command, in KiB (GNU time's %M).
peak_kib() { /usr/bin/time -f %M -o "$out/time.out" "$@" >/dev/null 2>&1; tail -n1 "$out/time.out"; }

# ---- builds -----------------------------------------------------------------------------------
build() {
  log "building natively (Release) in $native_build"
  cmake -S "$source_dir" -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$native_build" -j2 --target zipcheck bench_inmemory_limit bench_manifest_run >/dev/null
  # Only where the X11 headers are: without it the window is found by polling with xdotool.
  cmake --build "$native_build" --target bench_window_shown >/dev/null 2>&1 || true
  log "building for 64-bit Windows (Release) in $win_build"
  cmake -S "$source_dir" -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/x86_64-w64-mingw32-posix.cmake" >/dev/null
  cmake --build "$win_build" -j2 --target Setup bench_minimal_window bench_minimal_window_system_parts dist >/dev/null
  # The product itself is the 32-bit build: only its size is measured (wine32 cannot run here).
  log "building for 32-bit Windows (Release) in $win32_build"
  cmake -S "$source_dir" -B "$win32_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/i686-w64-mingw32-posix.cmake" >/dev/null
  cmake --build "$win32_build" -j2 --target Setup >/dev/null
  zipcheck=$native_build/src/tools/zipcheck/zipcheck
  inmemory=$native_build/tests/bench/bench_inmemory_limit
  manifest_run=$native_build/tests/bench/bench_manifest_run
  setup_exe=$win_build/src/Setup.exe
  minimal_exe=$win_build/tests/bench/bench_minimal_window.exe
  system_parts_exe=$win_build/tests/bench/bench_minimal_window_system_parts.exe
  window_shown=$native_build/tests/bench/bench_window_shown
}

# ---- inputs (made once; delete build/bench to make them again) --------------------------------
make_inputs() {
  local maker=$source_dir/tests/bench/make_payload.py
  if [ ! -f dist/Setup.zip ]; then
    if [ ! -f payload-mixed.done ]; then
      log "making the mixed payload (2,000 files, 400 MB)"
      rm -rf payload-mixed && python3 "$maker" mixed payload-mixed 2000 400 && touch payload-mixed.done
    fi
    log "making the distribution"
    # The sample product beside it, so that the install run has every step's files; all of it
    # selected by one line, written flat into the install directory.
    rm -rf payload && mkdir payload && cp -al payload-mixed payload/bench
    cp -a "$win_build/demo/payload/." payload/
    printf '\t*.*\r\n' > payload/MainProgramList.txt
    # The Windows build's dist target built distcheck for this machine beside it.
    DISTCHECK=$win_build/host-tools/src/tools/distcheck/distcheck \
      bash "$source_dir/demo/build_dist.sh" "$out/dist" "$setup_exe" "$out/payload" "$password" >/dev/null
    rm -rf payload
  fi
  cp "$setup_exe" dist/Setup.exe   # the current build, whatever built the archive
  archive=$out/dist/Setup.zip
  archive_bytes=$(uncompressed_bytes "$archive")

  if [ ! -f big.zip ]; then
    log "making an archive with one 1 GB entry"
    rm -rf big && mkdir big && python3 "$maker" big big/one-gigabyte.bin 1000
    (cd big && zip -q -X -1 -P "$password" ../big.zip one-gigabyte.bin)
    rm -rf big
  fi
  if [ ! -f many.zip ]; then
    log "making an archive of 10,000 entries and a manifest of 1,000 lines"
    rm -rf many && python3 "$maker" many many/files many.manifest 10000 1000
    (cd many/files && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' '\0' |
       xargs -0 zip -q -X -P "$password" ../../many.zip)
    rm -rf many
  fi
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
  log "a 1,000-line manifest against 10,000 entries"
  pin "$manifest_run" many.zip many.manifest "$out/many-out" "$runs" > masks.out
  rm -rf many-out
  mask_share=$(awk '$1 == "mask_share_percent" { print $2 }' masks.out)
  manifest_seconds=$(awk '$1 == "manifest_run_s" { print $2 }' masks.out)
}

source "$source_dir/tests/bench/bench_wine.sh"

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
    echo "Extraction benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $runs runs each (median)"
    echo "archive: $(zipinfo -t "$archive" | awk '{ print $1 }') entries, $archive_bytes bytes uncompressed," \
         "$(stat -c %s "$archive") bytes on disk (zip -9 -P)"
    echo
    row "figure" "value" "target" "result"
    row "---" "---" "---" "---"
    row "ours, native, one core (MB/s)" "$ours_rate" "" ""
    row "unzip -P -o -q, one core (MB/s)" "$unzip_rate" "" ""
    row "7z x -p, one core (MB/s)" "$seven_rate" "" ""
    row "in-memory limit, one core (MB/s)" "$limit_rate" "" ""
    row "Setup.exe install run under wine64 (MB/s)" "$wine_rate" "" ""
    row "ours / unzip" "$vs_unzip" ">= 1.3" "$(verdict "$vs_unzip" '>=' 1.3)"
    row "ours / 7z" "$(ratio "$ours_rate" "$seven_rate")" "" ""
    row "ours / in-memory limit" "$vs_limit" ">= 0.85" "$(verdict "$vs_limit" '>=' 0.85)"
    row "install run under Wine / ours native" "$wine_vs_native" ">= 0.8" "$(verdict "$wine_vs_native" '>=' 0.8)"
    row "peak memory, ours, this archive (KiB)" "$ours_peak" "< 8192" "$(verdict "$ours_peak" '<' 8192)"
    row "peak memory, ours, one 1 GB entry (KiB)" "$ours_big_peak" "< 8192" "$(verdict "$ours_big_peak" '<' 8192)"
    row "peak memory, unzip, this archive (KiB)" "$unzip_peak" "" ""
    row "mask matching share of a manifest run (%)" "$mask_share" "< 10" "$(verdict "$mask_share" '<' 10)"
    row "  (1,000 lines x 10,000 entries, run in s)" "$manifest_seconds" "" ""
    row "Setup.exe size, i686 build, the product (MiB)" "$size_mb" "< 4" "$(verdict "$size_mb" '<' 4)"
    row "window shown: minimal Win32 program (s)" "$minimal_window_s" "" ""
    row "window shown: Setup.exe (s)" "$setup_window_s" "" ""
    row "window shown: minimal + system parts (s)" "$system_parts_window_s" "" ""
    row "  (that / minimal: the system's share)" "$(ratio "$system_parts_window_s" "$minimal_window_s")" "" ""
    row "window shown: Setup.exe / minimal" "$window_ratio" "<= 1.2" "$(verdict "$window_ratio" '<=' 1.2)"
  } | tee report.txt
}

build
make_inputs
measure_native
measure_memory
measure_masks
measure_wine_install
measure_window_shown
report
