#!/usr/bin/env python3
"""Gives every file entry of a ZIP archive that stores no DOS attribute bit the archive bit,
as a Windows zipper stores it. Only the central directory's external attributes change: they are
neither encrypted nor covered by a CRC."""
import struct
import sys

DOS_FILE_BITS = 0x01 | 0x02 | 0x04 | 0x20
DOS_DIRECTORY = 0x10
ARCHIVE = 0x20


def main(path):
    with open(path, "r+b") as archive:
        data = bytearray(archive.read())
        end = data.rfind(b"PK\x05\x06")
        if end < 0 or end + 22 > len(data):
            sys.exit(f"set_archive_bits: {path} has no end record")
        count, size, offset = struct.unpack_from("<HII", data, end + 10)
        at = offset
        for _ in range(count):
            if data[at:at + 4] != b"PK\x01\x02":
                sys.exit(f"set_archive_bits: {path}: damaged central directory")
            name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, at + 28)
            (attributes,) = struct.unpack_from("<I", data, at + 38)
            name = data[at + 46:at + 46 + name_length]
            if not name.endswith(b"/") and not attributes & (DOS_FILE_BITS | DOS_DIRECTORY):
                struct.pack_into("<I", data, at + 38, attributes | ARCHIVE)
            at += 46 + name_length + extra_length + comment_length
        archive.seek(0)
        archive.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
