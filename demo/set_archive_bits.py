#!/usr/bin/env python3
"""Gives every file entry of a ZIP archive that stores no DOS attribute bit the archive bit,
as a Windows zipper stores it. Only the central directory's external attributes change: they are
neither encrypted nor covered by a CRC. The archive is changed in place, one record at a time:
memory stays the same whatever the archive's size (the entries' data is never read)."""
import os
import struct
import sys

DOS_FILE_BITS = 0x01 | 0x02 | 0x04 | 0x20
DOS_DIRECTORY = 0x10
ARCHIVE = 0x20
END_RECORD = b"PK\x05\x06"
END_RECORD_SIZE = 22
# The end record and the longest comment it may carry.
TAIL = END_RECORD_SIZE + 0xFFFF
CENTRAL_HEADER = b"PK\x01\x02"
CENTRAL_HEADER_SIZE = 46
ATTRIBUTES_AT = 38


def fail(path, what):
    sys.exit(f"set_archive_bits: {path}: {what}")


def end_record(archive, path):
    """(entry count, directory offset) from the end record nearest to the end of the file."""
    size = archive.seek(0, os.SEEK_END)
    start = max(0, size - TAIL)
    archive.seek(start)
    tail = archive.read(size - start)
    at = tail.rfind(END_RECORD, 0, max(0, len(tail) - END_RECORD_SIZE + len(END_RECORD)))
    if at < 0:
        fail(path, "no end record")
    count, _, offset = struct.unpack_from("<HII", tail, at + 10)
    return count, offset


def main(path):
    with open(path, "r+b") as archive:
        count, at = end_record(archive, path)
        for _ in range(count):
            archive.seek(at)
            header = archive.read(CENTRAL_HEADER_SIZE)
            if len(header) < CENTRAL_HEADER_SIZE or header[:4] != CENTRAL_HEADER:
                fail(path, "damaged central directory")
            name_length, extra_length, comment_length = struct.unpack_from("<HHH", header, 28)
            (attributes,) = struct.unpack_from("<I", header, ATTRIBUTES_AT)
            name = archive.read(name_length)
            if not name.endswith(b"/") and not attributes & (DOS_FILE_BITS | DOS_DIRECTORY):
                archive.seek(at + ATTRIBUTES_AT)
                archive.write(struct.pack("<I", attributes | ARCHIVE))
            at += CENTRAL_HEADER_SIZE + name_length + extra_length + comment_length


if __name__ == "__main__":
    main(sys.argv[1])
