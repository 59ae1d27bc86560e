#!/bin/bash
# Builds a distribution folder: Setup.exe, Setup.zip (Info-ZIP, Deflate with traditional
# encryption) and Setup.ini with the archive's password.
# Usage: build_dist.sh OUT_DIR SETUP_EXE PAYLOAD_DIR PASSWORD
#   PAYLOAD_DIR holds the product's files in any folder layout, and MainProgramList.txt.
set -euo pipefail
out=${1:?} setup_exe=${2:?} payload=${3:?} password=${4?}
[ -f "$payload/MainProgramList.txt" ] || { echo "build_dist: $payload has no MainProgramList.txt" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out"
cp "$setup_exe" "$out/Setup.exe"
# Files are named on the command line, never piped in: Info-ZIP writes ZIP64 entries (which the
# setup program cannot read) for input from a pipe. -X leaves out Unix extra fields.
(cd "$payload" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' '\0' |
   xargs -0 zip -q -X -9 -P "$password" "$out/Setup.zip")
printf '[Setup]\r\nArchivePassword=%s\r\n' "$password" > "$out/Setup.ini"
# Every entry must be readable by the setup program: Deflate or Stored, version needed <= 2.1.
if zipinfo -v "$out/Setup.zip" | grep -qE 'minimum software version required to extract:\s+(4\.5|[5-9]\.)'; then
  echo "build_dist: Setup.zip has entries the setup program cannot read (ZIP64?)" >&2; exit 1
fi
echo "distribution: $out"
