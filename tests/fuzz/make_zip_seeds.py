#!/usr/bin/env python3
"""Writes the ZIP fuzz target's seeds of the kind that once stopped it: an entry whose data
inflates to 256 MiB, and one whose declared (and real) size lies between 2 and 4 GiB, so that
every fuzz run shows that no input can make the target itself run out of memory or time.

  make_zip_seeds.py FOLDER"""
import binascii
import os
import struct
import sys
import zlib

CHUNK = bytes(4 << 20)


def zeros_deflated(size):
    """(raw deflate of `size` zero bytes, CRC-32). After a full flush the compressor starts anew,
    so every whole chunk of zeros compresses to the same bytes: one is made and repeated."""
    whole, rest = divmod(size, len(CHUNK))
    repeated = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = repeated.compress(CHUNK) + repeated.flush(zlib.Z_FULL_FLUSH)
    last = zlib.compressobj(9, zlib.DEFLATED, -15)
    tail = last.compress(bytes(rest)) + last.flush()
    crc = 0
    for _ in range(whole):
        crc = binascii.crc32(CHUNK, crc)
    crc = binascii.crc32(bytes(rest), crc)
    return block * whole + tail, crc


def one_entry_archive(name, size):
    data, crc = zeros_deflated(size)
    name = name.encode()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0x5A21, crc, len(data), size, len(name), 0)
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0x5A21, crc, len(data), size,
                          len(name), 0, 0, 0, 0, 0x20, 0)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central) + len(name), len(local) + len(name) + len(data), 0)
    return local + name + data + central + name + end


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for file_name, entry, size in (("inflates-to-256-mib.zip", "zeros.bin", 256 << 20),
                                   ("between-2-and-4-gib.zip", "large.bin", 0x90000000)):
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(one_entry_archive(entry, size))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_zip_seeds.py FOLDER")
    main(sys.argv[1])
