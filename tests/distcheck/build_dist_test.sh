#!/bin/bash
# demo/build_dist.sh end to end with the native distcheck: a payload with the sample's file
# names builds a distribution whose only finding is the unsigned program (its archive bound to it:
# a swapped archive is an error); given a throwaway
# certificate it signs Setup.exe, and refuses it when another publisher is asked for; a payload
# with an error is refused and nothing is written,
# unless the caller asks for a broken distribution on purpose.
# Usage: build_dist_test.sh SOURCE_DIR DISTCHECK WORK_DIR
set -euo pipefail
source_dir=${1:?} distcheck=${2:?} work=${3:?}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in zip sqlite3 python3 openssl osslsigncode; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
export DISTCHECK=$distcheck
# The builder's own password must not decide the check (build_dist.sh clears it).
export VELMORA_ARCHIVE_PASSWORD="not the archive's"

payload=$work/payload
mkdir -p "$payload"/{program,components,docs,data,windows,reports}
cp "$source_dir/demo/MainProgramList.txt" "$payload/"
cp "$source_dir"/demo/reports/*.rpt "$payload/reports/"
for f in program/Velmora.exe program/VLTools.exe program/VLNotivo.exe windows/VLRemove.exe \
         components/crystl32.ocx components/esendexsdk2.dll \
         "docs/Velmora Users Guide.pdf" "docs/Velmora Tools Users Guide.pdf"; do
  printf 'sample %s\n' "$f" > "$payload/$f"
done
sqlite3 "$payload/data/blankdb.mdb" ".read $source_dir/demo/templates/schema.sql"
sqlite3 "$payload/data/demodb.mdb" ".read $source_dir/demo/templates/schema.sql"
sqlite3 "$payload/data/demodb.mdb" ".read $source_dir/demo/templates/demo_rows.sql"

# A small 32-bit Windows program to stand for Setup.exe: headers, a code section and the archive
# binding's section holding its marked block as linked (src/host/archive_binding.h).
python3 - "$work/Setup.exe" <<'PY'
import struct, sys
image = bytearray(0x600)
image[0:2] = b"MZ"
struct.pack_into("<I", image, 0x3C, 0x80)
image[0x80:0x84] = b"PE\0\0"
struct.pack_into("<HHIIIHH", image, 0x84, 0x14C, 2, 0, 0, 0, 0xE0, 0x0102)
opt = 0x98
struct.pack_into("<H", image, opt, 0x10B)
for offset, value in ((4, 0x200), (16, 0x1000), (20, 0x1000), (24, 0x1000), (28, 0x400000), (32, 0x1000),
                      (36, 0x200), (56, 0x3000), (60, 0x200), (72, 0x100000), (76, 0x1000), (80, 0x100000),
                      (84, 0x1000), (92, 16)):
    struct.pack_into("<I", image, opt + offset, value)
struct.pack_into("<HHH", image, opt + 40, 4, 0, 0)
struct.pack_into("<H", image, opt + 48, 4)
struct.pack_into("<H", image, opt + 68, 2)
section = opt + 0xE0
image[section:section + 5] = b".text"
struct.pack_into("<IIII", image, section + 8, 0x200, 0x1000, 0x200, 0x200)
struct.pack_into("<I", image, section + 36, 0x60000020)
image[0x200] = 0xC3
binding = section + 40
image[binding:binding + 7] = b".vlbind"
struct.pack_into("<IIII", image, binding + 8, 56, 0x2000, 0x200, 0x400)
struct.pack_into("<I", image, binding + 36, 0x40000040)
image[0x400:0x410] = b"VELMORA:ARCHIVE1"
open(sys.argv[1], "wb").write(image)
PY
cp "$work/Setup.exe" "$work/Setup.as-built.exe"

kinds() {
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(" ".join(f["kind"] for f in r["errors"]+r["warnings"]))' "$1"
}

# Unsigned: written, and its only finding is the unsigned program.
bash "$source_dir/demo/build_dist.sh" "$work/dist" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/build.log" 2>&1 ||
  fail "unsigned build refused: $(cat "$work/build.log")"
for f in Setup.exe Setup.zip Setup.ini; do [ -f "$work/dist/$f" ] || fail "no $f in the distribution"; done
status=0; env -u VELMORA_ARCHIVE_PASSWORD "$distcheck" --json "$work/dist" > "$work/unsigned.json" || status=$?
[ "$status" -eq 1 ] || fail "unsigned distribution: status $status"
[ "$(kinds "$work/unsigned.json")" = "unsigned" ] || fail "unsigned distribution: findings $(kinds "$work/unsigned.json")"
cmp -s "$work/Setup.exe" "$work/Setup.as-built.exe" || fail "the builder changed the program it was given"
# The archive of another payload, made with the same password, put beside the program built for
# the first: the program is bound to the first, and distcheck says so.
cp -a "$payload" "$work/other-payload"
printf 'an invoice report of someone else'"'"'s\n' > "$work/other-payload/reports/Invoices.rpt"
bash "$source_dir/demo/build_dist.sh" "$work/other" "$work/Setup.exe" "$work/other-payload" 'pw 1993' > "$work/build.log" 2>&1 ||
  fail "the other payload's build refused: $(cat "$work/build.log")"
cp -a "$work/dist" "$work/swapped" && cp "$work/other/Setup.zip" "$work/swapped/Setup.zip"
status=0; env -u VELMORA_ARCHIVE_PASSWORD "$distcheck" --json "$work/swapped" > "$work/swapped.json" || status=$?
[ "$status" -eq 2 ] || fail "swapped archive: status $status"
[ "$(kinds "$work/swapped.json")" = "archive-mismatch unsigned" ] || fail "swapped archive: findings $(kinds "$work/swapped.json")"

# Signed with a throwaway certificate.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Velmora Test Signing' \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
SIGN_CERT=$work/cert.pem SIGN_KEY=$work/key.pem \
  bash "$source_dir/demo/build_dist.sh" "$work/signed" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/build.log" 2>&1 ||
  fail "signed build refused: $(cat "$work/build.log")"
env -u VELMORA_ARCHIVE_PASSWORD "$distcheck" --json "$work/signed" > "$work/signed.json" || true
[ "$(kinds "$work/signed.json")" = "signature-untrusted" ] || fail "signed distribution: findings $(kinds "$work/signed.json")"
grep -q 'CN=Velmora Test Signing' "$work/signed.json" || fail "signed distribution: signer not named"
# A program signed already cannot be bound (the binding would break its signature): refused.
status=0
bash "$source_dir/demo/build_dist.sh" "$work/resigned" "$work/signed/Setup.exe" "$payload" 'pw 1993' > "$work/resigned.log" 2>&1 ||
  status=$?
[ "$status" -ne 0 ] && [ ! -e "$work/resigned" ] || fail "a signed program was bound"
grep -q 'is signed already' "$work/resigned.log" || fail "the refusal does not say why: $(cat "$work/resigned.log")"
# The publisher it must be signed by: the certificate's name passes, any other stops the build.
SIGN_CERT=$work/cert.pem SIGN_KEY=$work/key.pem SIGN_PUBLISHER='CN=Velmora Test Signing' \
  bash "$source_dir/demo/build_dist.sh" "$work/published" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/build.log" 2>&1 ||
  fail "build signed by its publisher refused: $(cat "$work/build.log")"
status=0
SIGN_CERT=$work/cert.pem SIGN_KEY=$work/key.pem SIGN_PUBLISHER='CN=Velmora Software, O=Velmora' \
  bash "$source_dir/demo/build_dist.sh" "$work/impostor" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/impostor.log" 2>&1 ||
  status=$?
[ "$status" -ne 0 ] && [ ! -e "$work/impostor" ] || fail "a build signed by another publisher was written"
grep -q 'wrong-publisher' "$work/impostor.log" || fail "the refusal does not name the publisher: $(cat "$work/impostor.log")"
# A key with a password.
openssl req -x509 -newkey rsa:2048 -passout pass:k3y -days 2 -subj '/CN=Velmora Key With Password' \
  -keyout "$work/locked-key.pem" -out "$work/locked-cert.pem" 2>/dev/null
SIGN_CERT=$work/locked-cert.pem SIGN_KEY=$work/locked-key.pem SIGN_KEY_PASSWORD=k3y \
  bash "$source_dir/demo/build_dist.sh" "$work/locked" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/build.log" 2>&1 ||
  fail "build signed with a password-protected key refused: $(cat "$work/build.log")"
grep -q 'signed by CN=Velmora Key With Password' "$work/build.log" || fail "the locked key's signer not named"

cp -a "$payload" "$work/signed-payload"

# An error (the uninstaller in no line) is refused: nothing is written, and an earlier
# distribution in that folder stays as it was.
mv "$payload/windows/VLRemove.exe" "$work/"
status=0
bash "$source_dir/demo/build_dist.sh" "$work/dist" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/refused.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a distribution with an error was written"
grep -q 'VLRemove.exe' "$work/refused.log" || fail "the refusal does not name the missing file: $(cat "$work/refused.log")"
[ ! -e "$work/dist.partial" ] || fail "the refused distribution was left behind"
unzip -Z1 "$work/dist/Setup.zip" | grep -q '^windows/VLRemove.exe$' || fail "the earlier distribution was replaced"

# Tests that need a broken distribution on purpose say so, and get it without the check.
BUILD_DIST_UNCHECKED=1 DISTCHECK=/nonexistent \
  bash "$source_dir/demo/build_dist.sh" "$work/broken" "$work/Setup.exe" "$payload" 'pw 1993' > "$work/broken.log" 2>&1 ||
  fail "an unchecked build was refused: $(cat "$work/broken.log")"
grep -q 'without the check' "$work/broken.log" || fail "an unchecked build does not say so"

# Folders given relative to where the builder stands.
(cd "$work" && bash "$source_dir/demo/build_dist.sh" relative Setup.exe signed-payload 'pw 1993' > relative.log 2>&1) ||
  fail "relative folders: $(cat "$work/relative.log")"
[ -f "$work/relative/Setup.zip" ] || fail "relative folders: no Setup.zip"
echo "build_dist.sh: unsigned and signed distributions written and checked, a broken one refused"
