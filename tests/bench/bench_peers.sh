# Sourced by scripts/bench.sh: whole silent installs of Setup.exe beside the installers a vendor
# would pick instead, on the same payloads, under the Wine the tests use. NSIS (Debian's nsis,
# amd64-unicode stubs, zlib) is made to do the install run's steps (tests/bench/nsis_script.py).
# Uses from the caller: out, runs, source_dir, win_build, setup_exe, log, now, elapsed, median,
# ratio, row.

# The payload folder the large distribution's archive was made from: kept beside it (hard links)
# so that the peers' packages hold the same files.
peer_payload=$out/payload
peers_distcheck() { "$win_build/host-tools/src/tools/distcheck/distcheck" "$@"; }
setup_bits() { [ "$(basename "$WINE_LOADER_OF_SETUP")" = wine64 ] && echo 64 || echo 32; }

# An NSIS installer doing what Setup.exe does with the distribution DIST made from PAYLOAD.
make_nsis_installer() {
  local dist=$1 payload=$2 exe=$3 bits=$4 script=${3%.exe}.nsi
  peers_distcheck --json "$dist" > "${3%.exe}.plan.json" || [ $? -le 1 ] || return 1
  python3 "$source_dir/tests/bench/nsis_script.py" "${3%.exe}.plan.json" "$payload" "$bits" "$exe" > "$script"
  makensis -V1 "$script" >/dev/null
}

make_peer_inputs() {
  WINE_LOADER_OF_SETUP=$(source "$source_dir/cmake/wine-env.sh" "$setup_exe" && echo "$WINE_LOADER")
  has_nsis=$(command -v makensis >/dev/null && echo 1 || true)
  has_msi=$(command -v wixl >/dev/null && echo 1 || true)
  [ -n "$has_nsis" ] || { log "no makensis (scripts/install-deps.sh installs nsis): the NSIS rows stay empty"; return 0; }
  log "making the NSIS installers of the sample and of the large distribution"
  # The sample's is made again with every run: its programs are those of the current build. The
  # large one is kept for the next run with a program of the same bitness (its folders and
  # registry view follow it).
  make_nsis_installer "$win_build/dist" "$win_build/demo/payload" "$out/nsis-sample.exe" "$(setup_bits)"
  nsis_large=$out/nsis-large-$(setup_bits).exe
  [ -f "$nsis_large" ] || make_nsis_installer "$out/dist" "$peer_payload" "$nsis_large" "$(setup_bits)"
}

# One whole silent install in a fresh prefix (made and booted before the clock starts); prints its
# seconds, or nothing when the install failed or placed no database.
time_whole_install() {
  local installer=$1 install_dir=$2
  shift 2
  (
    export WINEPREFIX=$out/wine-peers/prefix
    source "$source_dir/cmake/wine-env.sh" "$installer"
    "$WINE_SERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" && mkdir -p "$out/wine-peers"
    wine_prepare_prefix
    local start end status=0
    start=$(now)
    "$WINE_LOADER" "$installer" "$@" >"$out/wine-peers/run.log" 2>&1 || status=$?
    end=$(now)
    "$WINE_SERVER" -k 2>/dev/null || true
    if [ "$status" -eq 0 ] && [ -f "$WINEPREFIX/drive_c/$install_dir/vl_data.mdb" ]; then
      elapsed "$start" "$end"
    else
      echo "whole install of $installer ended with $status, vl_data.mdb ${install_dir}: $(ls "$WINEPREFIX/drive_c/$install_dir" 2>&1 | head -c 200)" >&2
    fi
  )
}

# Rounds of whole installs of one payload: ours and each peer take turns (the first of a round
# alternates), one warm-up round first. Sets <name>_ours_s, <name>_nsis_s, <name>_msi_s.
measure_payload_installs() {
  local name=$1 dist=$2 nsis_exe=$3
  local program_files="Program Files (x86)"
  [ "$(setup_bits)" = 64 ] && program_files="Program Files"
  local install_dir="$program_files/Velmora" times=$out/peers-$name.times
  : > "$times"
  log "whole installs, $name: ours${has_nsis:+ and NSIS}, $runs rounds after a warm-up, a fresh prefix each"
  local i ours nsis
  for i in $(seq 0 "$runs"); do
    if [ $((i % 2)) -eq 0 ]; then
      ours=$(time_whole_install "$dist/Setup.exe" "$install_dir" /VERYSILENT /SUPPRESSMSGBOXES)
      nsis=${has_nsis:+$(time_whole_install "$nsis_exe" "$install_dir" /S)}
    else
      nsis=${has_nsis:+$(time_whole_install "$nsis_exe" "$install_dir" /S)}
      ours=$(time_whole_install "$dist/Setup.exe" "$install_dir" /VERYSILENT /SUPPRESSMSGBOXES)
    fi
    [ "$i" -eq 0 ] || echo "${ours:-x} ${nsis:-x}" >> "$times"
  done
  printf -v "${name}_ours_s" '%s' "$(awk '$1 != "x" { print $1 }' "$times" | median)"
  printf -v "${name}_nsis_s" '%s' "$(awk '$2 != "x" { print $2 }' "$times" | median)"
}

measure_peer_installs() {
  make_peer_inputs
  measure_payload_installs sample "$win_build/dist" "$out/nsis-sample.exe"
  measure_payload_installs large "$out/dist" "$nsis_large"
  rm -rf "$out/wine-peers/prefix"
}

# The report's rows: NSIS / ours is higher when ours is the faster (target 1.3).
peer_rows() {
  local label name
  for name in sample large; do
    label=$([ "$name" = sample ] && echo "sample" || echo "$mixed_mb MB")
    local ours_s=${name}_ours_s nsis_s=${name}_nsis_s value
    value=$(ratio "${!nsis_s}" "${!ours_s}")
    row "whole install, $label: NSIS (s)" "${!nsis_s}" "" ""
    row "whole install, $label: ours (s)" "${!ours_s}" "" ""
    row "whole install, $label: NSIS / ours" "$value" ">= 1.3" "$(verdict "$value" '>=' 1.3)"
  done
}
