#!/bin/bash
# Hostile and unusual archives of the ZIP corpus through the real Setup.exe under Wine: each
# archive, with a manifest selecting everything and the sample database template added to it,
# becomes a distribution's Setup.zip
# and is installed unattended in a fresh prefix. Each run must end in time with exit code 0, or 7
# where its log's summary names what was not installed (entries the reader refuses; the
# components, which a corpus archive does not hold);
# the install folder must hold exactly the files the run reports as extracted (no partial or
# temporary file of a failed entry), and nothing new may appear on the machine outside it but
# the run's links and log.
# Usage: corpus_sample.sh SETUP_EXE DATABASE_TEMPLATE CORPUS_DIR WORK_DIR
set -euo pipefail
# Without the public corpus beside the project there is nothing to sample: skipped (CTest's
# SKIP_RETURN_CODE), saying where it looked.
if [ ! -d "$3" ]; then
  echo "skipped: no ZIP corpus at $3"
  exit 77
fi
setup_exe=$(realpath -e "$1")
template=$(realpath -e "$2")
corpus=$(realpath -e "$3")
work=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
rm -rf "$work" && mkdir -p "$work"
failures=0

# archive (relative to the corpus) and its password
samples=(
  "generated/bad-entries.zip|"
  "generated/bomb-overlap-full.zip|"
  "generated/bomb-overlap-quoted.zip|"
  "generated/evil-names.zip|"
  "generated/lying-sizes.zip|"
  "generated/infozip-zipcrypto.zip|S3cret pw"
  "generated/zipcrypto-deterministic.zip|right-pw"
  "libzip/encrypt.zip|foo"
  "zip2/zip64_magic_in_filename_1.zip|"
)

# Copies the archive and adds, unencrypted, a manifest that selects every entry and the database
# template the run makes the practice database from; fails when Python cannot add to the archive.
with_manifest() {
  python3 - "$1" "$2" "$template" <<'PY'
import shutil, sys, zipfile
shutil.copyfile(sys.argv[1], sys.argv[2])
with zipfile.ZipFile(sys.argv[2], "a") as archive:
    archive.writestr("MainProgramList.txt", "\t*.*\r\n")
    archive.write(sys.argv[3], "demodb.mdb")
PY
}

run_sample() {
  local archive=$1 password=$2
  local name
  name=$(basename "$archive" .zip)
  local dir="$work/$name"
  mkdir -p "$dir/dist"
  cp "$setup_exe" "$dir/dist/Setup.exe"
  if ! with_manifest "$corpus/$archive" "$dir/dist/Setup.zip" 2>"$dir/python.log"; then
    echo "FAIL [$name]: could not add the manifest: $(tail -n 1 "$dir/python.log")"; failures=$((failures + 1)); return
  fi
  printf '[Setup]\r\nArchivePassword=%s\r\n' "$password" > "$dir/dist/Setup.ini"

  (
    export WINEPREFIX="$dir/prefix"
    source "$source_dir/cmake/wine-env.sh" "$dir/dist/Setup.exe"
    source "$here/program_view.sh"
    wine_prepare_prefix
    trap '"$WINE_SERVER" -k 2>/dev/null || true' EXIT
    local c="$WINEPREFIX/drive_c"
    fail() { echo "FAIL [$name]: $*"; exit 1; }

    touch "$dir/before"
    sleep 1  # file times have a one-second grain on some file systems
    local status=0
    timeout 120 "$WINE_LOADER" "$dir/dist/Setup.exe" /VERYSILENT /SUPPRESSMSGBOXES '/LOG=C:\setup.log' \
      >"$dir/wine.log" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "no end within 120 s"
    local summary
    summary=$(tr -d '\r' < "$c/setup.log" | grep -o 'install run: .*' | tail -n 1 || true)
    case "$status:$summary" in
      "0:install run: everything installed" | "7:install run: not installed: "*) ;;
      *) fail "exit code $status with the summary \"$summary\"; log: $(tr -d '\r' < "$c/setup.log" | tail -n 3)" ;;
    esac
    local install_win install
    install_win=$(logged_default_install_dir "$c/setup.log") || fail "the log names no Program Files folder"
    install=$(win_to_unix "$install_win")

    # The files the run reports as extracted, as paths inside the prefix, compared as Windows
    # names are: without regard to case, trailing dots and spaces dropped. The temp folder's copy
    # of the manifest is gone by the end, as designed.
    windows_names() { sed -E 's/[. ]+$//' | tr '[:upper:]' '[:lower:]' | sort -u; }
    tr -d '\r' < "$c/setup.log" | sed -n 's/.*step extracted .* -> \([A-Za-z]:\\.*\)$/\1/p' |
      while IFS= read -r path; do win_to_unix "$path"; done |
      grep -v -F "$install/temp/" | windows_names > "$dir/reported"
    grep -q . "$dir/reported" || fail "the run reports no extracted file at all"
    find "$install" -type f ! -name vl_data.mdb | windows_names > "$dir/found"
    diff -u "$dir/reported" "$dir/found" > "$dir/files.diff" ||
      fail "install folder and report differ: $(grep -E '^[-+][^-+]' "$dir/files.diff" | head -n 3 | tr '\n' ' ')"

    # Nothing new elsewhere on the machine but links, the log and Wine's own registry files.
    find "$c" -type f -newer "$dir/before" ! -path "$install/*" ! -name '*.lnk' ! -path "$c/setup.log" \
      > "$dir/elsewhere" || true
    [ ! -s "$dir/elsewhere" ] || fail "written outside the install folder: $(head -n 3 "$dir/elsewhere" | tr '\n' ' ')"
    echo "ok [$name]: $(wc -l < "$dir/reported") extracted, $(grep -c 'step skipped' "$c/setup.log" || true) skipped"
    # A passed archive's prefix (about 700 MB) is not worth keeping; a failed one stays for a look.
    "$WINE_SERVER" -k 2>/dev/null || true
    "$WINE_SERVER" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX" || true
  ) || failures=$((failures + 1))
}

for sample in "${samples[@]}"; do
  run_sample "${sample%%|*}" "${sample#*|}"
done
echo "corpus sample: ${#samples[@]} archives, $failures failed"
[ "$failures" -eq 0 ]
