#!/bin/bash
# Builds a distribution folder: Setup.zip (Info-ZIP, Deflate with traditional encryption),
# Setup.ini with the archive's password, and Setup.exe bound to that archive (its SHA-256 written
# into the program: bind_archive.py) and then signed when a certificate and key are given; checks
# it with distcheck and refuses to write a distribution with errors.
# Usage: build_dist.sh OUT_DIR SETUP_EXE PAYLOAD_DIR PASSWORD
#   PAYLOAD_DIR holds the product's files in any folder layout, and MainProgramList.txt.
# Environment:
#   DISTCHECK            distcheck built for this machine (default: distcheck on PATH)
#   SIGN_CERT, SIGN_KEY  a PEM certificate (with its chain) and its private key: Setup.exe is
#                        signed with them (Authenticode, SHA-256, osslsigncode)
#   SIGN_KEY_PASSWORD    the key's password, when it has one
#   SIGN_PUBLISHER       the publisher Setup.exe must be signed by ("CN=..., O=...", as distcheck
#                        names signers): distcheck --publisher makes any other signer an error
#   BUILD_DIST_UNCHECKED=1  writes the distribution without the check: only for tests that need
#                        a broken distribution on purpose (how Setup.exe meets a bad manifest)
set -euo pipefail
out=${1:?} setup_exe=${2:?} payload=${3:?} password=${4?}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "build_dist: $*" >&2; exit 1; }

unchecked=${BUILD_DIST_UNCHECKED:-}
if [ -z "$unchecked" ]; then
  distcheck=${DISTCHECK:-$(command -v distcheck || true)}
  [ -n "$distcheck" ] && [ -x "$distcheck" ] || fail "no distcheck for this machine: set DISTCHECK"
fi
[ -f "$payload/MainProgramList.txt" ] || fail "$payload has no MainProgramList.txt"
if [ -n "${SIGN_CERT:-}" ] || [ -n "${SIGN_KEY:-}" ]; then
  [ -f "${SIGN_CERT:-}" ] && [ -f "${SIGN_KEY:-}" ] || fail "signing needs both SIGN_CERT and SIGN_KEY as files"
  command -v osslsigncode >/dev/null || fail "signing needs osslsigncode (scripts/install-deps.sh)"
fi

# Everything is made beside OUT_DIR and moved into place only once the check passes, so a
# refused distribution never replaces a good one.
# Absolute: the archive is written from inside the payload folder.
out=$(realpath -m "$out")
staging="$out.partial"
rm -rf "$staging" && mkdir -p "$staging"
trap 'rm -rf "$staging"' EXIT

# Files are named on the command line, never piped in: Info-ZIP writes ZIP64 entries (which the
# setup program cannot read) for input from a pipe. -X leaves out Unix extra fields.
(cd "$payload" && find . -type f -printf '%P\n' | LC_ALL=C sort | tr '\n' '\0' |
   xargs -0 zip -q -X -9 -P "$password" "$staging/Setup.zip")
# Info-ZIP on Unix stores no DOS attribute bits; a Windows zipper stores the archive bit.
python3 "$here/set_archive_bits.py" "$staging/Setup.zip"
printf '[Setup]\r\nArchivePassword=%s\r\n' "$password" > "$staging/Setup.ini"

# The finished archive's SHA-256 goes into the program before it is signed, so that the signature
# covers it: the signed Setup.exe installs from this Setup.zip alone. A copy is bound; the
# program given stays as it was (and can be bound again to another archive).
unsigned="$staging/Setup.exe"
[ -z "${SIGN_CERT:-}" ] || unsigned="$staging/Setup.unsigned.exe"
cp "$setup_exe" "$unsigned"
python3 "$here/bind_archive.py" "$unsigned" "$staging/Setup.zip" || fail "binding Setup.zip to $setup_exe failed"

sign() {
  osslsigncode sign -h sha256 -certs "$SIGN_CERT" -key "$SIGN_KEY" "$@" -n "Velmora Setup" \
    -in "$unsigned" -out "$staging/Setup.exe" >/dev/null || fail "signing $setup_exe failed"
}
if [ -n "${SIGN_CERT:-}" ]; then
  # The key's password through a pipe, never on a command line that other users can list.
  if [ -n "${SIGN_KEY_PASSWORD:-}" ]; then sign -readpass <(printf '%s' "$SIGN_KEY_PASSWORD"); else sign; fi
  rm "$unsigned"
fi

# The check reads Setup.ini as the customer's Setup.exe will: a password in the builder's own
# environment must not stand in for it.
if [ -n "$unchecked" ]; then
  echo "build_dist: written without the check (BUILD_DIST_UNCHECKED)" >&2
else
  publisher=()
  [ -z "${SIGN_PUBLISHER:-}" ] || publisher=(--publisher "$SIGN_PUBLISHER")
  status=0
  env -u VELMORA_ARCHIVE_PASSWORD "$distcheck" "${publisher[@]}" "$staging" || status=$?
  if [ "$status" -ge 2 ]; then
    fail "distcheck found errors (status $status): no distribution written"
  fi
fi

rm -rf "$out"
mv "$staging" "$out"
trap - EXIT
echo "distribution: $out"
