#!/usr/bin/env python3
"""Binds Setup.zip to Setup.exe before signing: writes the archive's SHA-256 into the program's
reserved block (its section ".vlbind", marked "VELMORA:ARCHIVE1"; the layout is documented in
src/host/archive_binding.h), in place, and brings the image's checksum up to date. The signature
made afterwards covers the block, so the signed program installs from this archive alone.

Usage: bind_archive.py SETUP_EXE ARCHIVE
"""
import hashlib
import struct
import sys

SECTION = b".vlbind"
MARKER = b"VELMORA:ARCHIVE1"
STATE_AT, DIGEST_AT, BLOCK_SIZE = 16, 24, 56
BOUND_SHA256 = 1
SECURITY_DIRECTORY = 4


def fail(message):
    sys.exit(f"bind_archive: {message}")


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as archive:
        for block in iter(lambda: archive.read(1 << 20), b""):
            digest.update(block)
    return digest.digest()


def pe_checksum(image, checksum_at):
    """The image checksum as Windows computes it: 16-bit words summed with their carries folded,
    the checksum field counted as zero, then the file's length added."""
    data = bytes(image[:checksum_at]) + b"\0\0\0\0" + bytes(image[checksum_at + 4:])
    if len(data) % 2:
        data += b"\0"
    total = 0
    for (word,) in struct.iter_unpack("<H", data):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def bind(program_path, archive_path):
    image = bytearray(open(program_path, "rb").read())
    if image[:2] != b"MZ" or len(image) < 0x40:
        fail(f"{program_path} is not a Windows program")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        fail(f"{program_path} is not a Windows program (no PE header)")
    sections, optional_size = struct.unpack_from("<H", image, pe + 6)[0], struct.unpack_from("<H", image, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    if magic not in (0x10B, 0x20B):
        fail(f"{program_path} has an optional header of no known kind")
    directories = optional + (96 if magic == 0x10B else 112)
    if struct.unpack_from("<I", image, directories + 8 * SECURITY_DIRECTORY + 4)[0]:
        fail(f"{program_path} is signed already: the archive is bound before signing (give the unsigned program)")
    blocks = []
    for i in range(sections):
        header = optional + optional_size + 40 * i
        if image[header:header + 8].rstrip(b"\0") == SECTION:
            raw_size, raw_at = struct.unpack_from("<II", image, header + 16)
            blocks.append((raw_at, raw_size))
    if len(blocks) != 1:
        fail(f"{program_path} has {len(blocks)} sections {SECTION.decode()}, not one: it was not built to be bound")
    at, size = blocks[0]
    if size < BLOCK_SIZE or image[at:at + len(MARKER)] != MARKER:
        fail(f"{program_path} has no marked binding block in its section {SECTION.decode()}")
    struct.pack_into("<II", image, at + STATE_AT, BOUND_SHA256, 0)
    digest = sha256_of(archive_path)
    image[at + DIGEST_AT:at + DIGEST_AT + len(digest)] = digest
    checksum_at = optional + 64
    if struct.unpack_from("<I", image, checksum_at)[0]:
        struct.pack_into("<I", image, checksum_at, pe_checksum(image, checksum_at))
    with open(program_path, "wb") as program:
        program.write(image)
    return digest.hex()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    print(f"bound to {sys.argv[2]}: SHA-256 {bind(sys.argv[1], sys.argv[2])}")
