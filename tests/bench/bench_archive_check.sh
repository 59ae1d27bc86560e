# Sourced by scripts/bench.sh: what the start's archive check costs on the benchmark's archive,
# the SHA-256 Setup.exe makes with BCrypt before its window (tests/bench/archive_check.cpp), under
# the Wine that runs the Windows build, in a prefix of its own.
# Uses from the caller: out, runs, archive, archive_bytes, wine_rate, setup_exe, win_build,
# wine_name, source_dir, log, row, ratio, wine_path. Sets archive_check_s, archive_check_rate.
measure_archive_check() {
  log "the start's archive check under $wine_name, $runs runs after a warm-up"
  local checker=$win_build/tests/bench/bench_archive_check.exe
  (
    export WINEPREFIX=$out/wine-check/prefix
    source "$source_dir/cmake/wine-env.sh" "$setup_exe"
    rm -rf "$WINEPREFIX" && mkdir -p "$out/wine-check"
    wine_prepare_prefix
    # A Windows program ends its lines with CR LF.
    "$WINE_LOADER" "$checker" "$(wine_path "$archive")" "$runs" | tr -d '\r'
    "$WINE_SERVER" -k 2>/dev/null || true
  ) > "$out/archive-check.out"
  archive_check_s=$(awk '$1 == "archive_check_s" { print $2 }' "$out/archive-check.out")
  archive_check_rate=$(awk '$1 == "archive_check_mb_per_s" { print $2 }' "$out/archive-check.out")
  rm -rf "$out/wine-check/prefix"
}

# The check's rows of the report: its time, its rate, and its time against the install run's.
archive_check_rows() {
  local install_s
  install_s=$(awk -v bytes="$archive_bytes" -v rate="$wine_rate" 'BEGIN { printf "%.3f", (rate > 0 ? bytes / 1e6 / rate : 0) }')
  row "archive check at start, SHA-256 by BCrypt (s)" "$archive_check_s" "" ""
  row "  (MB/s of the archive on disk)" "$archive_check_rate" "" ""
  row "  (that / the install run's time)" "$(ratio "$archive_check_s" "$install_s")" "" ""
}
