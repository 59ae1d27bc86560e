# Sourced by scripts/bench.sh: whole silent installs of Setup.exe beside the installers a vendor
# would pick instead, on the same payloads, under the Wine the tests use. NSIS (Debian's nsis,
# amd64-unicode stubs, zlib) is made to do the install run's steps (tests/bench/nsis_script.py);
# an MSI package (wixl, where it is installed; Wine's msiexec) does what wixl can say of them: the
# files, the links and the record, without the database copy and the registrations
# (tests/bench/msi_wxs.py).
# Uses from the caller: out, runs, source_dir, win_build, setup_exe, log, now, elapsed, median,
# ratio, row, wine_path.

# The payload folder the large distribution's archive was made from: kept beside it (hard links)
# so that the peers' packages hold the same files.
peer_payload=$out/payload
peers_distcheck() { "$win_build/host-tools/src/tools/distcheck/distcheck" "$@"; }
setup_bits() { [ "$(basename "$WINE_LOADER_OF_SETUP")" = wine64 ] && echo 64 || echo 32; }

# The plan distcheck --json makes of the distribution DIST, into FILE: the program's own manifest
# step decides which files go where (exit 1 is a distribution with findings, still planned).
peer_plan() { peers_distcheck --json "$1" > "$2" || [ $? -le 1 ]; }

# An NSIS installer doing what Setup.exe does with the distribution DIST made from PAYLOAD.
make_nsis_installer() {
  local dist=$1 payload=$2 exe=$3 bits=$4 script=${3%.exe}.nsi
  peer_plan "$dist" "${exe%.exe}.plan.json" || return 1
  python3 "$source_dir/tests/bench/nsis_script.py" "${exe%.exe}.plan.json" "$payload" "$bits" "$exe" > "$script"
  makensis -V1 "$script" >/dev/null
}

# An MSI package of the distribution DIST made from PAYLOAD, doing what wixl can say of its steps.
make_msi_package() {
  local dist=$1 payload=$2 msi=$3 bits=$4
  peer_plan "$dist" "${msi%.msi}.plan.json" || return 1
  # wixl takes the files' names relative to the folder it runs in.
  (cd "$payload" && python3 "$source_dir/tests/bench/msi_wxs.py" "${msi%.msi}.plan.json" . "$bits" > "${msi%.msi}.wxs" &&
     wixl -a "$([ "$bits" = 64 ] && echo x64 || echo x86)" -o "$msi" "${msi%.msi}.wxs")
}

# One peer's packages, made by MAKER as $out/KIND-sample.EXT and $out/KIND-large-BITS.EXT (the
# latter's name in KIND_large). The sample's is made again with every run: its programs are those
# of the current build. The large one is kept for the next run with a program of the same bitness
# (its folders and registry view follow it); scripts/bench.sh clears it with the distribution.
make_peer_packages() {
  local kind=$1 ext=$2 maker=$3 large=$out/$1-large-$(setup_bits).$2
  "$maker" "$win_build/dist" "$win_build/demo/payload" "$out/$kind-sample.$ext" "$(setup_bits)"
  [ -f "$large" ] || "$maker" "$out/dist" "$peer_payload" "$large" "$(setup_bits)"
  printf -v "${kind}_large" '%s' "$large"
}

make_peer_inputs() {
  WINE_LOADER_OF_SETUP=$(source "$source_dir/cmake/wine-env.sh" "$setup_exe" && echo "$WINE_LOADER")
  has_nsis=$(command -v makensis >/dev/null && echo 1 || true)
  has_msi=$(command -v wixl >/dev/null && echo 1 || true)
  if [ -n "$has_nsis" ]; then
    log "making the NSIS installers of the sample and of the large distribution"
    make_peer_packages nsis exe make_nsis_installer
  else
    log "no makensis (scripts/install-deps.sh installs nsis): the NSIS rows stay empty"
  fi
  if [ -n "$has_msi" ]; then
    log "making the MSI packages of the sample and of the large distribution"
    make_peer_packages msi msi make_msi_package
  else
    log "no wixl (scripts/install-deps.sh installs it): the MSI rows stay empty"
  fi
}

# One whole silent install in a fresh prefix (made and booted before the clock starts), under the
# Wine that runs Setup.exe: PROGRAM and its arguments after the install folder and the file that
# shows the install was made in it. Prints its seconds, or nothing when the install failed or did
# not place that file.
time_whole_install() {
  local install_dir=$1 placed=$2
  shift 2
  (
    export WINEPREFIX=$out/wine-peers/prefix
    source "$source_dir/cmake/wine-env.sh" "$setup_exe"
    "$WINE_SERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX" && mkdir -p "$out/wine-peers"
    wine_prepare_prefix
    local start end status=0
    start=$(now)
    "$WINE_LOADER" "$@" >"$out/wine-peers/run.log" 2>&1 || status=$?
    end=$(now)
    "$WINE_SERVER" -k 2>/dev/null || true
    if [ "$status" -eq 0 ] && [ -f "$WINEPREFIX/drive_c/$install_dir/$placed" ]; then
      elapsed "$start" "$end"
    else
      echo "whole install by $* ended with $status, $placed in ${install_dir}: $(ls "$WINEPREFIX/drive_c/$install_dir" 2>&1 | head -c 200)" >&2
    fi
  )
}

# Rounds of whole installs of one payload: ours and each peer take turns (the order of a round
# turned round every other round), one warm-up round first. Sets <name>_ours_s, <name>_nsis_s,
# <name>_msi_s.
measure_payload_installs() {
  local name=$1 dist=$2 nsis_exe=$3 msi_package=$4
  local program_files="Program Files (x86)"
  [ "$(setup_bits)" = 64 ] && program_files="Program Files"
  local install_dir="$program_files/Velmora" times=$out/peers-$name.times
  : > "$times"
  log "whole installs, $name: ours${has_nsis:+, NSIS}${has_msi:+, MSI}, $runs rounds after a warm-up, a fresh prefix each"
  local i kind ours nsis msi kinds
  for i in $(seq 0 "$runs"); do
    kinds="ours nsis msi"
    [ $((i % 2)) -eq 0 ] || kinds="msi nsis ours"
    ours="" nsis="" msi=""
    for kind in $kinds; do
      case $kind in
        ours) ours=$(time_whole_install "$install_dir" vl_data.mdb "$dist/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES) ;;
        nsis) nsis=${has_nsis:+$(time_whole_install "$install_dir" vl_data.mdb "$nsis_exe" /S)} ;;
        # The MSI places no vl_data.mdb: the program it installs shows the install was made.
        msi) msi=${has_msi:+$(time_whole_install "$install_dir" Velmora.exe msiexec /i "$(wine_path "$msi_package")" /qn ALLUSERS=1)} ;;
      esac
    done
    [ "$i" -eq 0 ] || echo "${ours:-x} ${nsis:-x} ${msi:-x}" >> "$times"
  done
  printf -v "${name}_ours_s" '%s' "$(awk '$1 != "x" { print $1 }' "$times" | median)"
  printf -v "${name}_nsis_s" '%s' "$(awk '$2 != "x" { print $2 }' "$times" | median)"
  printf -v "${name}_msi_s" '%s' "$(awk '$3 != "x" { print $3 }' "$times" | median)"
}

measure_peer_installs() {
  make_peer_inputs
  measure_payload_installs sample "$win_build/dist" "$out/nsis-sample.exe" "$out/msi-sample.msi"
  measure_payload_installs large "$out/dist" "${nsis_large:-}" "${msi_large:-}"
  rm -rf "$out/wine-peers/prefix"
}

# The report's rows: NSIS / ours and MSI / ours are higher when ours is the faster (target 1.3 for
# NSIS, which does the same steps; the MSI row is told, not judged: it does less).
peer_rows() {
  local label name
  for name in sample large; do
    label=$([ "$name" = sample ] && echo "sample" || echo "$mixed_mb MB")
    local ours_s=${name}_ours_s nsis_s=${name}_nsis_s msi_s=${name}_msi_s value
    value=$(ratio "${!nsis_s}" "${!ours_s}")
    row "whole install, $label: NSIS (s)" "${!nsis_s}" "" ""
    row "whole install, $label: ours (s)" "${!ours_s}" "" ""
    row "whole install, $label: NSIS / ours" "$value" ">= 1.3" "$(verdict "$value" '>=' 1.3)"
    if [ -n "${has_msi:-}" ]; then
      row "whole install, $label: MSI, no db/regsvr32 (s)" "${!msi_s}" "" ""
      row "whole install, $label: MSI / ours" "$(ratio "${!msi_s}" "${!ours_s}")" "" ""
    fi
  done
}
