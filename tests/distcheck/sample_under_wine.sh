#!/bin/bash
# The Windows distcheck under Wine on the sample distribution (build/<preset>/dist): unsigned it
# reports only that; signed with a throwaway certificate WinVerifyTrust names the signer and the
# untrusted root; changed after signing it reports the mismatch; with one byte of its
# certificate's subject changed, the forged certificate (as the native check does).
# Usage: sample_under_wine.sh SOURCE_DIR DIST_DIR WORK_DIR EMULATOR DISTCHECK_EXE
set -euo pipefail
source_dir=${1:?} dist=${2:?} work=${3:?} emulator=${4:?} distcheck=${5:?}
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$dist/Setup.zip" ] || fail "no sample distribution in $dist (build the dist target)"
for tool in openssl osslsigncode python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done

rm -rf "$work" && mkdir -p "$work"
# Wine sees the host's root as drive Z:.
windows_path() { local p; p=$(cd "$1" && pwd); echo "Z:${p//\//\\}"; }

# Runs the Windows program on a copy of the sample; prints its JSON report's kinds.
run() {
  local folder=$1 expected_status=$2 status=0
  "$emulator" "$distcheck" --json "$(windows_path "$folder")" > "$work/report.json" 2> "$work/stderr" || status=$?
  [ "$status" -eq "$expected_status" ] ||
    fail "$folder: exit status $status, expected $expected_status: $(cat "$work/report.json" "$work/stderr")"
}
kinds() {
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(" ".join(f["kind"] for f in r["errors"]+r["warnings"]))' \
    "$work/report.json"
}
field() {
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(r["signature"][sys.argv[2]])' "$work/report.json" "$1"
}

cp -r "$dist" "$work/unsigned"
# The sample as the dist target left it: the unsigned program is its only finding.
run "$work/unsigned" 1
[ "$(kinds)" = "unsigned" ] || fail "unsigned sample: findings $(kinds)"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Velmora Test Signing/O=Velmora Sample' \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
cp -r "$dist" "$work/signed"
rm "$work/signed/Setup.exe"  # osslsigncode writes a new file only
osslsigncode sign -h sha256 -certs "$work/cert.pem" -key "$work/key.pem" -in "$dist/Setup.exe" \
  -out "$work/signed/Setup.exe" >/dev/null
run "$work/signed" 1
[ "$(kinds)" = "signature-untrusted" ] || fail "signed sample: findings $(kinds)"
[ "$(field state)" = "valid" ] || fail "signed sample: state $(field state)"
case "$(field signer)" in *"Velmora Test Signing"*) ;; *) fail "signed sample: signer $(field signer)" ;; esac

cp -r "$work/signed" "$work/changed"
# A byte of the program's code, inside the signed digest.
python3 - "$work/changed/Setup.exe" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
raw = struct.unpack_from("<I", data, sections + 20)[0]  # the first section's data
data[raw + 16] ^= 0xFF
open(path, "wb").write(data)
PY
run "$work/changed" 2
[ "$(kinds)" = "signature-mismatch" ] || fail "changed program: findings $(kinds)"

cp -r "$work/signed" "$work/forged"
# The self-signed certificate names its issuer, then its subject: "Velmora" becomes "Velmorb" in
# the subject, outside the signed digest.
python3 - "$work/forged/Setup.exe" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
name = b"Velmora Test Signing"
subject = data.find(name, data.find(name) + 1)
data[subject + 6] = ord("b")
open(path, "wb").write(data)
PY
run "$work/forged" 2
[ "$(kinds)" = "certificate-forged" ] || fail "forged certificate: findings $(kinds)"
case "$(field forged)" in *"Velmorb Test Signing"*) ;; *) fail "forged certificate: named $(field forged)" ;; esac
echo "distcheck under Wine: unsigned, signed, changed and forged samples reported as expected"
